/*
 * Hides a list of objects on each enable and turns them on in order from a coroutine;
 * CurrentPlayer separately hands the chosen number to GoToGamePlay through a static.
 */
#include "frontend/UIManagers/EnableObjectsSequence.h"

#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "gameplay/GoToGamePlay.h"

REGISTER_COMPONENT(EnableObjectsSequence);

void EnableObjectsSequence::Describe(Schema<EnableObjectsSequence>& s) {
    s.Field("objectsToEnable", &EnableObjectsSequence::objectsToEnable)
        .Field("delay", &EnableObjectsSequence::delay)
        .Method("CurrentPlayer", &EnableObjectsSequence::CurrentPlayer);
}

void EnableObjectsSequence::CurrentPlayer(int i) { GoToGamePlay::playerNo = i; }

void EnableObjectsSequence::OnEnable() { StartRoutine(Reveal()); }

Routine EnableObjectsSequence::Reveal() {
    // All are hidden before the first wait. With the default delay of 0.5 the third object appears
    // after about 1.5 s of scaled time.
    for (const Ref<GameObject>& object : objectsToEnable) object->SetActive(false);
    for (size_t i = 0; i < objectsToEnable.size(); ++i) {
        co_await WaitForSeconds(delay);  // read at each step: the scene may change it meanwhile
        objectsToEnable[i]->SetActive(true);
    }
}
