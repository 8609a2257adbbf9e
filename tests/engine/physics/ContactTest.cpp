/*
 * Checks which contact callbacks colliders hear as they overlap, part, or are switched off. Each
 * test moves or changes colliders, runs a frame so that physics notices and delivers, then drains
 * the shared ContactListener journal and compares it. The journal outlives an engine, so it has to
 * be drained before a new round of expectations.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <functional>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/ContactListener.h"
#include "tests/support/EngineFixture.h"

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAreArray;

namespace {
// A trigger box at the origin and a solid ball five units away, each with a listener.
class Contacts : public EngineTest {
public:
    void SetUp() override { Build(); }
    // A fresh engine and scene, one per case.
    void Build() {
        // The table test calls this again for each case, so the engine before is torn down first.
        // The pointers below are set anew, as the old ones die with their scene.
        engine.reset();
        StartEngine();
        GameObject& b = GameObject::Create("box");
        box = &b.AddComponent<BoxCollider>();
        box->size = {2, 2, 2};
        box->isTrigger = true;
        boxEars = &b.AddComponent<ContactListener>();
        GameObject& s = GameObject::Create("ball");
        s.transform().SetPosition({5, 0, 0});
        ball = &s.AddComponent<SphereCollider>();
        ballEars = &s.AddComponent<ContactListener>();
        Frame();
        // Throws away whatever the setup frame wrote, so a case starts from an empty journal.
        TakeHeard();
    }
    void Put(Vector3 p) { ball->transform().SetPosition(p); }

    BoxCollider* box = nullptr;
    SphereCollider* ball = nullptr;
    ContactListener* boxEars = nullptr;
    ContactListener* ballEars = nullptr;
};

struct Step {
    // Gets the fixture as an argument because the steps are built as plain data; this is why the
    // fixture's members are public.
    std::function<void(Contacts&)> act;
    std::vector<std::string> heard;  // during the frame after `act`
};
struct ContactCase {
    const char* what;
    std::vector<Step> steps;
};

// One trigger in the pair is enough for both sides to be told, the solid ball included.
const std::vector<std::string> kEnter = {"box:Enter:ball", "ball:Enter:box"};
const std::vector<std::string> kExit = {"box:Exit:ball", "ball:Exit:box"};
// The box spans x from -1 to 1, so a ball centred at 0.5 overlaps it.
auto In = [](Contacts& c) { c.Put({0.5f, 0, 0}); };
auto Out = [](Contacts& c) { c.Put({5, 0, 0}); };
auto Nothing = [](Contacts&) {};
}  // namespace

TEST_F(Contacts, TriggerPairsEnterStaySilentAndExitByTheRules) {
    // Steps build on each other within a case, and an empty list means the frame must be silent.
    // The time scale case sets the scale back to 1 in its last step, which is also what lets the
    // held-back enter arrive.
    const std::vector<ContactCase> cases = {
        {"enter, stay silent, teleport out", {{In, kEnter}, {Nothing, {}}, {Out, kExit}}},
        {"enabled while overlapping enters",
         {{[](Contacts& c) { c.ball->SetEnabled(false); In(c); }, {}},
          {[](Contacts& c) { c.ball->SetEnabled(true); }, kEnter}}},
        {"disabled: dropped without an exit", {{In, kEnter}, {[](Contacts& c) { c.ball->SetEnabled(false); }, {}},
                                               {Out, {}}}},
        {"deactivated: no exit; activated again: enters again",
         {{In, kEnter},
          {[](Contacts& c) { c.ball->gameObject().SetActive(false); }, {}},
          {[](Contacts& c) { c.ball->gameObject().SetActive(true); }, kEnter}}},
        {"trigger with trigger", {{[](Contacts& c) { c.ball->isTrigger = true; In(c); }, kEnter}}},
        {"two solids report no trigger", {{[](Contacts& c) { c.box->isTrigger = false; In(c); }, {}}}},
        {"a disabled listener hears nothing",
         {{[](Contacts& c) { c.boxEars->SetEnabled(false); In(c); }, {"ball:Enter:box"}}}},
        {"time scale 0: nothing touches until time runs",
         {{[](Contacts& c) { Time::timeScale = 0; In(c); }, {}},
          {[](Contacts&) { Time::timeScale = 1; }, kEnter}}},
    };
    for (const ContactCase& c : cases) {
        Build();
        for (size_t i = 0; i < c.steps.size(); ++i) {
            c.steps[i].act(*this);
            Frame();
            // Compared without order: the rules tested here are who hears what, not which side is
            // told first.
            EXPECT_THAT(TakeHeard(), UnorderedElementsAreArray(c.steps[i].heard)) << c.what << ", step " << i;
        }
    }
}

// A callback that switches the other collider off ends that pair's delivery at once.
class Switcher : public Behaviour {
public:
    // Has to be set before the first enter, since the callback uses it unchecked.
    Collider* target = nullptr;

protected:
    void OnTriggerEnter(Collider&) override { target->SetEnabled(false); }
};

TEST_F(Contacts, AColliderSwitchedOffByACallbackHearsNoMore) {
    // The box's listener from Build was added before the switcher, so it still writes its line.
    // The ball's listener and the box's second one come later and stay silent.
    box->gameObject().AddComponent<Switcher>().target = ball;
    box->gameObject().AddComponent<ContactListener>();  // after the switcher: hears nothing either
    In(*this);
    Frame();
    EXPECT_THAT(TakeHeard(), ElementsAre("box:Enter:ball"));
}

class Thrower : public Behaviour {
protected:
    void OnTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
};

TEST_F(Contacts, AFailingCallbackIsLoggedAndTheOthersStillHear) {
    box->gameObject().AddComponent<Thrower>();
    In(*this);
    Frame();
    // Both usual lines must arrive although a third callback in the same delivery throws.
    EXPECT_THAT(TakeHeard(), UnorderedElementsAreArray(kEnter));
    EXPECT_TRUE(Debug::Contains("OnTriggerEnter"));
}

// Many pairs at once: those that stay are silent while others end and begin in the same frame.
TEST_F(Contacts, PairsThatStayEndAndBeginTogetherAreEachHeardOnce) {
    std::vector<SphereCollider*> balls;
    for (int i = 0; i < 6; ++i) {
        GameObject& g = GameObject::Create(fmt::format("b{}", i));
        g.transform().SetPosition({20.0f + 3 * static_cast<float>(i), 0, 0});
        balls.push_back(&g.AddComponent<SphereCollider>());
        // Small enough that the balls, parked 3 apart from x = 20, touch neither each other nor
        // the box. They have no listeners, so the box alone writes about them.
        balls.back()->radius = 0.2f;
    }
    auto put = [&](std::initializer_list<int> inside) {
        // Every ball is parked before the chosen ones go in, all ahead of the one frame. A ball
        // that was inside and is chosen again therefore never counts as having left.
        for (int i = 0; i < 6; ++i) balls[static_cast<size_t>(i)]->transform().SetPosition({20.0f + 3 * static_cast<float>(i), 0, 0});
        // Places run from x = -0.5 for b0 to 0.5 for b5, all within the box. Neighbours overlap
        // there, but two solids report no trigger.
        for (int i : inside) balls[static_cast<size_t>(i)]->transform().SetPosition({-0.5f + 0.2f * static_cast<float>(i), 0, 0});
        Frame();
        std::vector<std::string> heard = TakeHeard();
        // Sorting makes the exact lists below independent of delivery order; "Enter" sorts before
        // "Exit".
        std::sort(heard.begin(), heard.end());
        return heard;
    };
    EXPECT_THAT(put({0, 2, 4}), ElementsAre("box:Enter:b0", "box:Enter:b2", "box:Enter:b4"));
    // From {0, 2, 4} to {0, 1, 4, 5}: b0 and b4 stay and are silent, b1 and b5 begin, b2 ends.
    EXPECT_THAT(put({0, 1, 4, 5}), ElementsAre("box:Enter:b1", "box:Enter:b5", "box:Exit:b2"));
    EXPECT_THAT(put({0, 1, 4, 5}), ElementsAre());
    EXPECT_THAT(put({}), ElementsAre("box:Exit:b0", "box:Exit:b1", "box:Exit:b4", "box:Exit:b5"));
}
