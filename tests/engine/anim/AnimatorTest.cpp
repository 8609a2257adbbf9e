/*
 * Drives an Animator through a small fighter controller written as JSON and checks its states,
 * events, parameters and warnings. Tests set parameters, run frames of 1/64 s and then read the
 * current state, while a probe component on the same object records the events that reach it.
 * Times are therefore exact counts of frames, and the frame that takes a transition does not yet
 * move the new clip. The later tests feed in broken controllers and scenes, and expect an error
 * that says what is wrong.
 */
#include <gmock/gmock.h>

#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "tests/support/EngineFixture.h"

using ::testing::HasSubstr;

namespace {
// Counts the animation events that reach its object.
class EventProbe : public Behaviour {
public:
    int hits = 0;
    std::vector<AnimationEvent> steps;
    std::vector<int> counts;

    // Ties the method names used in the controller's events to these members; an event finds its
    // receiver by such a name.
    static void Describe(Schema<EventProbe>& s) {
        s.Method("Boom", &EventProbe::Boom).Method("Hit", &EventProbe::Hit).Method("Step", &EventProbe::Step).Method("Count", &EventProbe::Count);
    }
    // Throws on purpose, to show that one failing event does not stop the next.
    void Boom() { throw std::runtime_error("boom"); }
    void Hit() { ++hits; }
    // The parameter type decides what is passed: this method receives the whole event, Count
    // receives just its argument.
    void Step(AnimationEvent e) { steps.push_back(e); }
    void Count(int n) { counts.push_back(n); }
};
REGISTER_COMPONENT(EventProbe);

// Idle and Walk swap on Speed around 0.1, and Attack can be entered from any state by its trigger.
// Boom stands before Hit at the same time of 0.25, so Hit is reached only if the failure of Boom
// is contained. Exit time counts in clip lengths: 1 means the end of Attack, at 0.5 s or 32
// frames.
constexpr const char* kFighter = R"({
  "parameters": [{"name": "attack", "type": "trigger"}, {"name": "Speed", "type": "float"},
                 {"name": "Grounded", "type": "bool", "default": true}],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "length": 1, "loop": true,
     "transitions": [{"to": "Walk", "conditions": [{"parameter": "Speed", "greater": 0.1}]}]},
    {"name": "Attack", "length": 0.5, "events": [{"time": 0.25, "method": "Boom"}, {"time": 0.25, "method": "Hit"}],
     "transitions": [{"to": "Idle", "exitTime": 1}]},
    {"name": "Walk", "length": 1, "loop": true,
     "events": [{"time": 0, "method": "Count", "argument": 7}, {"time": 0.5, "method": "Step", "weight": 0.75}],
     "transitions": [{"to": "Idle", "conditions": [{"parameter": "Speed", "less": 0.1}]}]}],
  "anyState": [{"to": "Attack", "conditions": [{"parameter": "attack"}]}]})";

class Animators : public EngineTest {
protected:
    void SetUp() override {
        StartEngine();
        WriteAsset("animators/Fighter.json", kFighter);
        GameObject& g = GameObject::Create("Fighter");
        probe = &g.AddComponent<EventProbe>();
        animator = &g.AddComponent<Animator>();
        animator->controller = engine->GetAssets().Get<AnimatorController>("Fighter");
        // A fatal failure here keeps the test body from running, so the tests can use the
        // controller without checking it.
        ASSERT_TRUE(animator->controller);
    }
    std::string State() const { return animator->GetCurrentAnimatorStateInfo().name; }

    EventProbe* probe = nullptr;
    Animator* animator = nullptr;
};
}  // namespace

TEST_F(Animators, TriggerTransitionFiresItsClipEventOnceAtItsTime) {
    animator->SetTrigger("attack");
    // This frame only takes the transition and leaves the clip at 0, which is why the next 15
    // frames end at 15/64 s, just short of the event at 16/64 s.
    Frame();
    EXPECT_EQ(State(), "Attack");
    Frame(15);  // 15/64 s into the clip
    EXPECT_EQ(probe->hits, 0);
    Frame();  // 16/64 s = 0.25 s; a failing event is logged and the next one still runs
    EXPECT_EQ(probe->hits, 1);
    EXPECT_TRUE(Debug::Contains("Boom"));
    Frame(16);  // the clip ends and goes back to Idle; the trigger was used up
    EXPECT_EQ(State(), "Idle");
    Frame(40);
    EXPECT_EQ(probe->hits, 1);
    EXPECT_EQ(State(), "Idle");
}

TEST_F(Animators, SwitchedOffItFreezesAndKeepsAPendingTrigger) {
    animator->SetEnabled(false);
    animator->SetTrigger("attack");
    Frame(64);
    EXPECT_EQ(State(), "Idle");
    // After 64 frames the clip still stands at 0: neither time nor transitions move while the
    // animator is off, though the trigger set meanwhile is remembered.
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0);

    animator->SetEnabled(true);
    // One of these frames takes the transition, so the clip gets to 7/64 s.
    Frame(8);
    EXPECT_EQ(State(), "Attack");
    animator->SetEnabled(false);  // halfway to the event: nothing fires while off
    Frame(64);
    EXPECT_EQ(probe->hits, 0);
    animator->SetEnabled(true);
    // 7 + 8 = 15 frames into the clip; the 64 frames spent switched off do not count. The single
    // frame after this reaches 16/64 s and fires the event.
    Frame(8);
    EXPECT_EQ(probe->hits, 0);
    Frame();
    EXPECT_EQ(probe->hits, 1);
}

TEST_F(Animators, UpdateZeroTakesDueTransitionsWithoutMovingTime) {
    animator->SetEnabled(false);
    animator->SetFloat("Speed", 1);
    animator->SetEnabled(true);
    animator->Update(0);
    EXPECT_EQ(State(), "Walk");
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0);
    // Count sits at time 0 of Walk, but a step of zero covers no time, so entering the state is
    // not enough to fire it.
    EXPECT_TRUE(probe->counts.empty());
    Frame();  // the entry-time event fires when time first moves
    EXPECT_EQ(probe->counts, std::vector<int>{7});
}

TEST_F(Animators, EventsPassTheirArgumentOrThemselves) {
    animator->SetFloat("Speed", 1);
    Frame(1 + 64 + 32);  // into Walk, then one and a half loops
    // Count fires at 0 and 1 s, Step at 0.5 and 1.5 s. The last one falls exactly on the final
    // frame, 96/64 s, so the end of a step belongs to that step.
    EXPECT_EQ(probe->counts, (std::vector<int>{7, 7}));
    ASSERT_EQ(probe->steps.size(), 2u);
    EXPECT_EQ(probe->steps[0].method, "Step");
    EXPECT_EQ(probe->steps[0].weight, 0.75f);
    EXPECT_EQ(probe->steps[0].time, 0.5f);
}

TEST_F(Animators, AdvancesInScaledOrRealTimeAtItsSpeed) {
    struct Case { float timeScale; bool unscaled; float speed; float normalizedAfterOneSecond; };
    animator->SetFloat("Speed", 1);  // Walk stays Walk
    for (Case c : {Case{1, false, 1, 1}, {0.2f, false, 1, 0.2f}, {0, false, 1, 0}, {0, true, 1, 1},
                   {1, false, 0, 0}, {1, false, 2, 2}, {1, false, -1, 0}}) {
        Time::timeScale = c.timeScale;
        animator->unscaledTime = c.unscaled;
        animator->speed = c.speed;
        // Starts the state from the beginning, so no case inherits the time of the one before. No
        // frame goes to a transition here, so 64 frames make a full second.
        animator->Play("Walk");
        Frame(64);
        // The value keeps counting through loops: speed 2 gives 2, not 0. A negative speed stands
        // still at 0 instead of playing backwards, and unscaled time advances even at a time scale
        // of 0.
        EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, c.normalizedAfterOneSecond)
            << c.timeScale << " " << c.unscaled << " " << c.speed;
    }
    Time::timeScale = 1;
}

TEST_F(Animators, ParametersKeepTheirTypes) {
    EXPECT_TRUE(animator->GetBool("Grounded"));  // the controller's default
    animator->SetBool("Speed", true);             // wrong type: warned, unchanged
    animator->SetFloat("Missing", 2);
    // Still the starting value: a setter of the wrong type converts nothing.
    EXPECT_EQ(animator->GetFloat("Speed"), 0);
    EXPECT_TRUE(Debug::Contains("parameter 'Speed' is not a bool"));
    EXPECT_TRUE(Debug::Contains("parameter 'Missing' does not exist"));
    animator->Play("Nowhere");
    EXPECT_TRUE(Debug::Contains("no state named 'Nowhere'"));
    // Asking for an unknown state leaves the current one in place.
    EXPECT_EQ(State(), "Idle");
}

TEST_F(Animators, ParametersSetByIdAreTheNamedOnes) {
    // An id computed from the name reaches the same parameter as the name does, so both forms can
    // be mixed freely.
    const int speed = Animator::StringToHash("Speed"), grounded = Animator::StringToHash("Grounded");
    animator->SetFloat(speed, 2);
    EXPECT_EQ(animator->GetFloat("Speed"), 2);
    animator->SetBool(grounded, false);
    EXPECT_FALSE(animator->GetBool(grounded));
    animator->SetTrigger(Animator::StringToHash("attack"));
    Frame();
    EXPECT_EQ(State(), "Attack");
    animator->SetBool(speed, true);  // wrong type: warned by name, unchanged
    EXPECT_EQ(animator->GetFloat(speed), 2);
    EXPECT_TRUE(Debug::Contains("parameter 'Speed' is not a bool"));
    const int missing = Animator::StringToHash("Missing");
    // Set twice and then read once below; the read gives 0, and all of it leaves one warning. An
    // id can't be turned back into an unknown name, so that warning quotes the number.
    for (int i = 0; i < 2; ++i) animator->SetInteger(missing, 1);
    EXPECT_EQ(animator->GetInteger(missing), 0);
    int lines = 0;
    for (const LogLine& line : Debug::Lines())
        lines += line.text.find("no parameter has the id " + std::to_string(missing)) != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(Animators, ParametersNamedInCodeAreSetByIdAndWarnedAboutByName) {
    // Built at compile time and still carrying the text, so unlike a bare id an unknown one can be
    // reported as 'Missing'.
    constexpr AnimatorParameterName speed{"Speed"}, grounded{"Grounded"}, missing{"Missing"};
    animator->SetFloat(speed, 2);
    animator->SetBool(grounded, false);
    EXPECT_EQ(animator->GetFloat("Speed"), 2);
    EXPECT_FALSE(animator->GetBool("Grounded"));
    animator->SetBool(speed, true);  // wrong type: warned, unchanged
    animator->SetFloat(missing, 1);
    EXPECT_EQ(animator->GetFloat("Speed"), 2);
    EXPECT_TRUE(Debug::Contains("parameter 'Speed' is not a bool"));
    EXPECT_TRUE(Debug::Contains("parameter 'Missing' does not exist"));
}

TEST_F(Animators, EachWarningIsLoggedOncePerAnimatorAndName) {
    Animator& deaf = GameObject::Create("Deaf").AddComponent<Animator>();  // no receivers here
    // The controller is shared but parameter values are not: the fixture's own animator keeps
    // Speed at 0, stays in Idle and raises no events that could add to the counts.
    deaf.controller = animator->controller;
    deaf.SetFloat("Speed", 1);
    for (int i = 0; i < 3; ++i) deaf.SetInteger("Speed", 2);
    Frame(1 + 3 * 64);  // three loops of Walk
    // Counts log lines that contain the text, whichever object wrote them.
    auto count = [](const std::string& text) {
        int n = 0;
        for (const LogLine& line : Debug::Lines()) n += line.text.find(text) != std::string::npos;
        return n;
    };
    EXPECT_EQ(count("'Speed' is not a int"), 1);
    // The message names the controller, 'Fighter', although the object is called 'Deaf'. Each of
    // the three loops raises Count and Step, yet each name is reported once.
    EXPECT_EQ(count("event 'Count' of 'Fighter' has no receiver"), 1);
    EXPECT_EQ(count("event 'Step' of 'Fighter' has no receiver"), 1);
}

TEST_F(Animators, MalformedControllersAreRefusedWithTheirFault) {
    // The fault is a fragment that the error must contain, not the full message.
    struct Case { const char* json; const char* fault; };
    // The number cases fail at different stages: 1e400 does not fit a double and is refused while
    // parsing, whereas 1e39 does fit one but exceeds the float maximum of about 3.4e38, so the
    // field check refuses it. States that give no length get 1, which is why a key at 1.5 is
    // outside [0, 1]. Two parameters whose names share an id are refused too, as the id could not
    // tell them apart.
    for (Case c : {Case{"{", "not valid JSON"},
                   {R"({"states": []})", "at least one state"},
                   {R"({"states": [{"name": "A", "length": 0}]})", "'length' must be above 0"},
                   {R"({"states": [{"name": "A", "length": 1e400}]})", "not valid JSON at states[0].length: number overflow"},
                   {R"({"states": [{"name": "A", "length": 1e39}]})", "'length' must be a number, got 1e+39"},
                   {R"({"parameters": [{"name": "f", "type": "float"}], "states": [{"name": "A",
                       "transitions": [{"to": "A", "conditions": [{"parameter": "f", "greater": -1e39}]}]}]})",
                    "\"greater\" needs a number, got -1e+39"},
                   {R"({"states": [{"name": "A", "colour": 1}]})", "unknown key 'colour'"},
                   {R"({"states": [{"name": "A", "events": [{"time": 2, "method": "X"}]}]})", "'time' must lie in"},
                   {R"({"states": [{"name": "A", "transitions": [{"to": "B", "exitTime": 1}]}]})",
                    "no state named 'B'"},
                   {R"({"states": [{"name": "A", "transitions": [{"to": "A"}]}]})", "a condition or an exit time"},
                   {R"({"parameters": [{"name": "b", "type": "bool"}], "states": [{"name": "A",
                       "transitions": [{"to": "A", "conditions": [{"parameter": "b", "greater": 1}]}]}]})",
                    "tested with \"is\""},
                   {R"({"parameters": [{"name": "f", "type": "float"}], "states": [{"name": "A",
                       "transitions": [{"to": "A", "conditions": [{"parameter": "f", "equals": 1}]}]}]})",
                    "needs an int parameter"},
                   {R"({"states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "q"}]}]}]})",
                    "no parameter named 'q'"},
                   {R"({"parameters": [{"name": "n", "type": "long"}], "states": [{"name": "A"}]})",
                    "unknown type 'long'"},
                   {R"({"parameters": [{"name": "costarring", "type": "bool"}, {"name": "liquid", "type": "int"}],
                       "states": [{"name": "A"}]})",
                    "'liquid' has the id of 'costarring'"},
                   {R"({"defaultState": "Z", "states": [{"name": "A"}]})", "default state 'Z'"},
                   {R"({"states": [{"name": "A", "keys": [1]}]})", "'keys' must map paths"},
                   {R"({"states": [{"name": "A", "keys": {"a": []}}]})", "non-empty list of keys"},
                   {R"({"states": [{"name": "A", "keys": {"a": [{"time": 0}]}}]})", "a position or a rotation"},
                   {R"({"states": [{"name": "A", "keys": {"a": [{"time": 0, "rotation": [0, 1]}]}}]})",
                    "'rotation' must be three numbers"},
                   {R"({"states": [{"name": "A", "keys": {"a": [{"time": 1.5, "position": [0, 0, 0]}]}}]})",
                    "keys of 'a' 0: 'time' must lie in [0, 1]"}}) {
        // Static, so it counts on across the cases: each gets a file of its own, Bad1, Bad2 and so
        // on, and can't be answered with the result of an earlier one.
        static int n = 0;
        std::string name = "Bad" + std::to_string(++n);
        WriteAsset("animators/" + name + ".json", c.json);
        std::string error;
        // A failed lookup returns null and explains itself through the error string, which must
        // name both the fault and the file.
        EXPECT_EQ(engine->GetAssets().Find(typeid(AnimatorController), name, &error), nullptr) << c.json;
        EXPECT_THAT(error, HasSubstr(c.fault));
        EXPECT_THAT(error, HasSubstr("animators/" + name + ".json"));
    }
    std::string error;
    // Refused as a name, with a different error from that of a bad file, because it would lead out
    // of the animators folder.
    EXPECT_EQ(engine->GetAssets().Find(typeid(AnimatorController), "../scenes/x", &error), nullptr);
    EXPECT_THAT(error, HasSubstr("not an animator controller name"));
}

TEST_F(Animators, SceneNamesItsControllerAndAvatar) {
    WriteAsset("avatars.json", R"({"Boy": {}})");
    ASSERT_TRUE(engine->LoadSceneFromJson("Stage", R"({"objects": [{"id": "a", "components": [
        {"type": "Animator", "fields": {"controller": "Fighter", "avatar": "Boy", "speed": 0.5}}]}]})"));
    Animator& a = *engine->FindById("a")->GetComponent<Animator>();
    EXPECT_EQ(a.avatar->name, "Boy");
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo().name, "Idle");
    // A field naming an unknown controller fails the load of the scene instead of leaving the
    // animator without one.
    EXPECT_FALSE(engine->LoadSceneFromJson("Broken", R"({"objects": [{"id": "a", "components": [
        {"type": "Animator", "fields": {"controller": "Nobody"}}]}]})"));
    EXPECT_TRUE(Debug::Contains("no animator controller named 'Nobody'"));
}
