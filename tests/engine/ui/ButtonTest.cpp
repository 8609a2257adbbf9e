/*
 * Checks what a button's click event runs, in which order, and when a press is refused. Each test
 * starts from a scene whose Play button has bindings written in JSON, and some add listeners in
 * code on top of them. A press makes the bound objects write to one static journal, which Take
 * reads and empties, so successive checks in a test see just the calls made since the previous
 * one. Presses come either straight from the component or by object name through scripted input.
 * The last test feeds in broken bindings and expects the load to fail with the earlier scene still
 * active.
 */
#include <gmock/gmock.h>

#include <stdexcept>

#include "engine/Schema.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "tests/support/EngineFixture.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {
// Notes every call it gets, bound in the scene or added in code.
class Clicks : public Behaviour {
public:
    // Static, so that every instance and the plain lambdas write into one sequence and their
    // relative order can be compared. It outlives a single test, which is why SetUp clears it.
    static inline std::vector<std::string> journal;
    std::string label;

    // B and Fail are left out on purpose of the tests below: a scene binding to B must be rejected
    // as unknown, while listeners added in code use member pointers and need no entry here.
    static void Describe(Schema<Clicks>& s) {
        s.Field("label", &Clicks::label);
        s.Method("A", &Clicks::A).Method("Say", &Clicks::Say);
    }
    void A() { journal.push_back(label + ".A"); }
    void B() { journal.push_back(label + ".B"); }
    void Say(std::string word) { journal.push_back(label + ".Say " + word); }
    void Fail() { throw std::runtime_error("boom"); }
};
REGISTER_COMPONENT(Clicks);

// A plain press journals "menu.Say hi" and then "menu.A". The SetActive binding between them
// writes nothing to the journal, so its effect has to be read from the panel's active state.
constexpr const char* kMenu = R"({"objects": [
    {"id": "panel", "name": "Panel"},
    {"id": "menu", "name": "Menu", "components": [{"type": "Clicks", "fields": {"label": "menu"}}]},
    {"id": "play", "name": "Play", "components": [{"type": "Button", "fields": {"onClick": [
        {"target": "menu", "component": "Clicks", "method": "Say", "argument": "hi"},
        {"target": "panel", "method": "SetActive", "argument": false},
        {"target": "menu", "component": "Clicks", "method": "A"}]}}]}]})";

class Buttons : public EngineTest {
protected:
    // The two pointers belong to the scene loaded here. A test that loads a scene again has to
    // look its objects up anew.
    void SetUp() override {
        StartEngine();
        Clicks::journal.clear();
        ASSERT_TRUE(engine->LoadSceneFromJson("Menu", kMenu));
        button = engine->FindById("play")->GetComponent<Button>();
        menu = engine->FindById("menu")->GetComponent<Clicks>();
    }
    // The exchange moves the entries out and leaves an empty vector, so a second call returns only
    // what was written after the first.
    std::vector<std::string> Take() { return std::exchange(Clicks::journal, {}); }

    Button* button = nullptr;
    Clicks* menu = nullptr;
};
}  // namespace

TEST_F(Buttons, SceneBindingsRunFirstThenCodeListenersInOrder) {
    button->onClick.AddListener({menu, &Clicks::B});
    button->onClick.AddListener(Listener<>([] { Clicks::journal.push_back("lambda"); }));
    ASSERT_TRUE(button->Press());
    EXPECT_THAT(Take(), ElementsAre("menu.Say hi", "menu.A", "menu.B", "lambda"));
    EXPECT_FALSE(engine->FindById("panel")->activeSelf());
}

TEST_F(Buttons, RemovingUsesAListenerMadeAnewAndRemoveAllKeepsSceneBindings) {
    int key = 0;
    button->onClick.AddListener({menu, &Clicks::B});
    button->onClick.AddListener({menu, &Clicks::A});
    button->onClick.AddListener(Listener<>([] { Clicks::journal.push_back("keyed"); }, &key));
    // Removal goes by equality and not by identity: a new listener with the same object and the
    // same method matches the one added above.
    button->onClick.RemoveListener({menu, &Clicks::B});
    // Two lambdas cannot be compared, so the address of key identifies the listener. The empty
    // body here is irrelevant; the shared key makes it match "keyed".
    button->onClick.RemoveListener(Listener<>([] {}, &key));
    button->Press();
    // The first "menu.A" comes from the scene and the second from the listener added in code,
    // which was not removed.
    EXPECT_THAT(Take(), ElementsAre("menu.Say hi", "menu.A", "menu.A"));

    button->onClick.RemoveAllListeners();
    button->Press();
    EXPECT_THAT(Take(), ElementsAre("menu.Say hi", "menu.A"));
}

TEST_F(Buttons, ListenersAddedOrRemovedDuringAPressCountFromTheNextPress) {
    int key = 0;
    auto& click = button->onClick;
    // This listener edits the event's list while that list is being run. It is added before B, so
    // B is removed ahead of its turn in the same press.
    click.AddListener(Listener<>(
        [&] {
            Clicks::journal.push_back("edit");
            click.RemoveListener({menu, &Clicks::B});
            // The key is the one this lambda was added with, so it removes itself while it is
            // running.
            click.RemoveListener(Listener<>([] {}, &key));
            click.AddListener(Listener<>([] { Clicks::journal.push_back("late"); }));
        },
        &key));
    click.AddListener({menu, &Clicks::B});
    button->Press();
    // B still runs although it has been removed, and "late" does not run although it has been
    // added: a press works through the listeners it started with.
    EXPECT_THAT(Take(), ElementsAre("menu.Say hi", "menu.A", "edit", "menu.B"));
    button->Press();
    EXPECT_THAT(Take(), ElementsAre("menu.Say hi", "menu.A", "late"));
}

TEST_F(Buttons, AFailingOrDestroyedListenerIsLoggedAndTheRestStillRun) {
    GameObject& other = GameObject::Create("Other");
    Clicks& gone = other.AddComponent<Clicks>();
    button->onClick.AddListener({&gone, &Clicks::B});
    button->onClick.AddListener({menu, &Clicks::Fail});
    button->onClick.AddListener({menu, &Clicks::B});
    Destroy(other);
    Destroy(*engine->FindById("panel"));  // the target of a scene binding
    // Cleared just before the press, so that the count of three below covers only lines logged by
    // the press itself.
    Debug::ClearCapture();
    button->Press();
    EXPECT_THAT(Take(), ElementsAre("menu.Say hi", "menu.A", "menu.B"));
    std::vector<std::string> errors;
    for (const LogLine& line : Debug::Lines()) errors.push_back(line.text);
    // The log follows the call order: the scene binding to the destroyed panel comes first, then
    // the listener on the destroyed Clicks, then the exception text with the event and object
    // name.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_THAT(errors[0], HasSubstr("MissingReferenceError"));
    EXPECT_THAT(errors[1], HasSubstr("MissingReferenceError"));
    EXPECT_THAT(errors[2], HasSubstr("boom in Button.onClick on 'Play'"));
}

TEST_F(Buttons, OnlyAButtonActiveEnabledAndInteractableCanBePressed) {
    struct Case {
        const char* what;
        void (*make)(GameObject& play, Button& b);
    };
    // Each case breaks a single condition and leaves the others alone. The lambdas capture
    // nothing, which lets them convert to the plain function pointer in Case.
    for (Case c : {Case{"object inactive", [](GameObject& g, Button&) { g.SetActive(false); }},
                   Case{"parent inactive",
                        [](GameObject& g, Button&) {
                            // The button's own object is not switched off here; only its new
                            // parent is, so the check has to take the ancestors into account.
                            GameObject& parent = GameObject::Create("Parent");
                            g.transform().SetParent(&parent.transform());
                            parent.SetActive(false);
                        }},
                   Case{"component disabled", [](GameObject&, Button& b) { b.SetEnabled(false); }},
                   Case{"not interactable", [](GameObject&, Button& b) { b.interactable = false; }}}) {
        // A fresh scene for each case keeps the change made by the previous one from causing the
        // refusal.
        ASSERT_TRUE(engine->LoadSceneFromJson("Menu", kMenu));
        GameObject& play = *engine->FindById("play");
        Button& b = *play.GetComponent<Button>();
        c.make(play, b);
        EXPECT_FALSE(b.Press()) << c.what;
        EXPECT_TRUE(Take().empty()) << c.what;
    }
}

TEST_F(Buttons, ScriptsPressButtonsByObjectName) {
    // Takes the object's name, "Play", and not its id, "play".
    ScriptedInput::Press("Play");
    EXPECT_THAT(Take(), ElementsAre("menu.Say hi", "menu.A"));

    button->interactable = false;
    ScriptedInput::Press("Play");
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(Debug::Contains("press 'Play': the button is disabled or not interactable"));

    // An inactive object is reported as not found, unlike the button above that was found but not
    // interactable.
    engine->FindById("play")->SetActive(false);
    ScriptedInput::Press("Play");
    EXPECT_TRUE(Debug::Contains("press 'Play': no active object of that name"));
    // The Menu object exists and is active but holds only a Clicks, so the complaint is about the
    // kind of input and not the name.
    ScriptedInput::Press("Menu");
    EXPECT_TRUE(Debug::Contains("press 'Menu': nothing in this scene takes that input"));
}

TEST_F(Buttons, BadSceneBindingsAreRejectedWhenTheSceneLoads) {
    struct Case {
        const char* call;
        const char* message;
    };
    for (Case c : {
             // Each row pairs a faulty binding with a part of the message it must cause. The
             // faults cover the target, the component, the method, the argument and a stray key.
             Case{R"({"target": "nobody", "method": "SetActive", "argument": true})", "no object with id 'nobody'"},
             Case{R"({"target": "menu", "component": "Nope", "method": "A"})", "unknown component type 'Nope'"},
             Case{R"({"target": "panel", "component": "Clicks", "method": "A"})", "object 'panel' has no Clicks"},
             Case{R"({"target": "menu", "component": "Clicks", "method": "B"})", "Clicks has no method 'B'"},
             Case{R"({"target": "menu", "component": "Clicks", "method": "A", "argument": 1})", "takes no argument"},
             Case{R"({"target": "menu", "component": "Clicks", "method": "Say"})", "Clicks.Say needs an 'argument'"},
             Case{R"({"target": "menu", "component": "Clicks", "method": "Say", "argument": 3})", "expected a string"},
             Case{R"({"target": "panel", "method": "SetActive"})", "SetActive needs a boolean"},
             Case{R"({"target": "panel", "method": "Destroy"})", "only SetActive acts on the object itself"},
             Case{R"({"target": "panel", "method": "SetActive", "argument": true, "extra": 1})", "unknown key 'extra'"},
         }) {
        // Without this, a message left by an earlier row could satisfy the checks of a later one.
        Debug::ClearCapture();
        // Doubled braces are fmt's escape for literal ones; the single pair inside the onClick
        // array receives the row's binding.
        std::string scene = fmt::format(R"({{"objects": [
            {{"id": "panel"}}, {{"id": "menu", "components": [{{"type": "Clicks"}}]}},
            {{"id": "play", "components": [{{"type": "Button", "fields": {{"onClick": [{}]}}}}]}}]}})",
                                        c.call);
        EXPECT_FALSE(engine->LoadSceneFromJson("Bad", scene)) << c.call;
        EXPECT_TRUE(Debug::Contains("Bad.json: object 'play': component 'Button', field 'onClick'")) << c.call;
        EXPECT_TRUE(Debug::Contains(c.message)) << c.call;
        // A failed load must leave the scene from SetUp in place, and it does so for each row in
        // turn.
        EXPECT_EQ(engine->ActiveSceneName(), "Menu") << c.call;
    }
}
