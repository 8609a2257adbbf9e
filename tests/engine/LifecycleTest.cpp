/*
 * Pins down when the engine calls a component's hooks, using Recorder components that append
 * "label:Hook" to one shared static journal. TakeJournal returns the entries and empties the
 * journal, so each check sees only what happened since the last one, and tests call it once merely
 * to discard set-up noise. Awake and OnEnable run inside the call that activates an object, Start
 * runs before the first Update, and destroyed objects are dead at once but freed at the end of a
 * frame.
 */
#include <gmock/gmock.h>

#include "engine/GameObject.h"
#include "engine/store/KeyValueStore.h"
#include "tests/engine/Recorder.h"
#include "tests/support/EngineFixture.h"

// Lets scene files create a Recorder by its type name.
REGISTER_COMPONENT(Recorder);

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {
class Lifecycle : public EngineTest {
protected:
    void SetUp() override {
        StartEngine();
        // The journal is static, so entries left by an earlier test are dropped here.
        TakeJournal();
        // Also static: left on, it would make Recorders in later tests destroy themselves.
        Recorder::destroySelfInAwake = false;
    }
    Recorder& Make(const std::string& label, Transform* parent = nullptr) {
        GameObject& g = GameObject::Create(label, parent);
        auto& r = g.AddComponent<Recorder>();
        r.label = label;  // set after Awake; the journal of Create is dropped by the caller
        return r;
    }
};
}  // namespace

TEST_F(Lifecycle, SceneRunsAwakeAndEnablePerObjectThenAllStartsBeforeTheFirstUpdate) {
    WriteAsset("scenes/Order.json", R"({"objects": [
        {"id": "a", "components": [{"type": "Recorder", "fields": {"label": "a"}}]},
        {"id": "b", "components": [{"type": "Recorder", "fields": {"label": "b"}}]}]})");
    ASSERT_TRUE(engine->LoadSceneNow("Order"));
    // Both Start calls happen within the load, before a frame is stepped.
    EXPECT_THAT(TakeJournal(), ElementsAre("a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable", "a:Start", "b:Start"));
    Frame();
    EXPECT_THAT(TakeJournal(), ElementsAre("a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"));
}

struct ActivationCase {
    const char* what;
    bool objectActive;
    bool componentEnabled;
    // Runs after the load, so hooks caused by the load come first in the expected list.
    void (*act)(GameObject&, Recorder&);
    std::vector<std::string> expected;  // after the scene load and one frame
};

TEST_F(Lifecycle, ActivationIsSynchronousAndEachHookRunsWhenItShould) {
    // Start runs once per component. A component active from the beginning had its Start in the
    // load, so switching it off and on adds OnDisable and OnEnable but no second Start. One
    // activated later gets its Start in the following frame, just before Update.
    const std::vector<ActivationCase> cases = {
        {"inactive object activated", false, true, [](GameObject& g, Recorder&) { g.SetActive(true); },
         {"r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:LateUpdate"}},
        {"disabled component: Awake only", true, false, [](GameObject&, Recorder&) {}, {"r:Awake"}},
        {"disabled component enabled later", true, false, [](GameObject&, Recorder& r) { r.SetEnabled(true); },
         {"r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:LateUpdate"}},
        {"deactivated and activated again", true, true,
         [](GameObject& g, Recorder&) {
             g.SetActive(false);
             g.SetActive(true);
         },
         {"r:Awake", "r:OnEnable", "r:Start", "r:OnDisable", "r:OnEnable", "r:Update", "r:LateUpdate"}},
        {"setting the same state does nothing", true, true,
         [](GameObject& g, Recorder& r) {
             g.SetActive(true);
             r.SetEnabled(true);
         },
         {"r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:LateUpdate"}},
        {"disabled: no more updates", true, true, [](GameObject&, Recorder& r) { r.SetEnabled(false); },
         {"r:Awake", "r:OnEnable", "r:Start", "r:OnDisable"}},
    };
    for (const ActivationCase& c : cases) {
        // A fresh engine for each case keeps the previous case's Recorder from adding to the
        // journal.
        engine.reset();
        StartEngine();
        TakeJournal();
        // The two bools are printed as true and false, which are also valid JSON.
        WriteAsset("scenes/One.json", fmt::format(R"({{"objects": [{{"id": "r", "active": {},
            "components": [{{"type": "Recorder", "enabled": {}, "fields": {{"label": "r"}}}}]}}]}})",
                                                  c.objectActive, c.componentEnabled));
        ASSERT_TRUE(engine->LoadSceneNow("One")) << c.what;
        GameObject& g = *engine->FindById("r");
        c.act(g, *g.GetComponent<Recorder>());
        Frame();
        EXPECT_EQ(TakeJournal(), c.expected) << c.what;
    }
}

TEST_F(Lifecycle, ChildOfAnInactiveParentWakesWithTheParent) {
    WriteAsset("scenes/Tree.json", R"({"objects": [
        {"id": "p", "active": false, "components": [{"type": "Recorder", "fields": {"label": "p"}}]},
        {"id": "c", "parent": "p", "components": [{"type": "Recorder", "fields": {"label": "c"}}]}]})");
    ASSERT_TRUE(engine->LoadSceneNow("Tree"));
    GameObject& child = *engine->FindById("c");
    // Under an inactive parent these calls change only the child's own flag and run no hook. The
    // flag ends as true, which is why the child wakes when the parent does.
    child.SetActive(false);
    child.SetActive(true);
    EXPECT_THAT(TakeJournal(), IsEmpty());
    EXPECT_FALSE(child.activeInHierarchy());
    engine->FindById("p")->SetActive(true);
    // The parent's hooks come before the child's. No Start is listed because no frame has run
    // since the activation.
    EXPECT_THAT(TakeJournal(), ElementsAre("p:Awake", "p:OnEnable", "c:Awake", "c:OnEnable"));
}

TEST_F(Lifecycle, DestroyedDuringAwakeGetsNoEnableAndNoStart) {
    Recorder::destroySelfInAwake = true;
    WriteAsset("scenes/Doomed.json", R"({"objects": [
        {"id": "d", "components": [{"type": "Recorder", "fields": {"label": "d"}}]}]})");
    ASSERT_TRUE(engine->LoadSceneNow("Doomed"));
    Frame();
    // There is no OnDisable either, since the component was never enabled.
    EXPECT_THAT(TakeJournal(), ElementsAre("d:Awake", "d:OnDestroy"));
}

TEST_F(Lifecycle, DestroyIsImmediateForHandlesAndCallbacks) {
    Recorder& r = Make("x");
    r.label = "x";
    TakeJournal();
    // Handles are taken before the destruction to show that they turn false while the memory is
    // still waiting to be freed.
    Ref<Recorder> handle = &r;
    Ref<GameObject> object = &r.gameObject();
    Destroy(r.gameObject());
    EXPECT_FALSE(handle);
    EXPECT_FALSE(object);
    EXPECT_THAT(TakeJournal(), ElementsAre("x:OnDisable", "x:OnDestroy"));
    EXPECT_EQ(GameObject::Find("x"), nullptr);
    Frame();  // freed here; nothing else runs
    EXPECT_THAT(TakeJournal(), IsEmpty());
}

TEST_F(Lifecycle, TheDeathCountMovesOnlyWhenSomethingDies) {
    const uint64_t before = Object::DeathCount();
    Recorder& r = Make("x");
    Frame();
    EXPECT_EQ(Object::DeathCount(), before);
    Destroy(r.gameObject());
    const uint64_t after = Object::DeathCount();
    EXPECT_GT(after, before);
    Frame();  // freeing the dead is no second death
    EXPECT_EQ(Object::DeathCount(), after);
}

TEST_F(Lifecycle, AfterOthersAreFreedTheSurvivorsKeepTheirOrderAndTheirSwitches) {
    Recorder& a = Make("a");
    Recorder& b = Make("b");
    Recorder& c = Make("c");
    Recorder& d = Make("d");
    Frame();
    // One destruction takes a whole object and the other only a component, so both ways of leaving
    // a gap in the update order are covered.
    Destroy(a.gameObject());
    Destroy(c);
    Frame();  // a and c freed; b and d move up
    TakeJournal();
    // Switching after the move shows that b and d are still found at their new places. A stale
    // position would switch the wrong component or none. One is switched as a component, the other
    // through its object.
    d.SetEnabled(false);
    b.gameObject().SetActive(false);
    TakeJournal();
    Frame();
    EXPECT_THAT(TakeJournal(), IsEmpty());
    d.SetEnabled(true);
    b.gameObject().SetActive(true);
    TakeJournal();
    Frame();
    // Both come back in creation order, not in the order they were enabled.
    EXPECT_THAT(TakeJournal(), ElementsAre("b:Update", "d:Update", "b:LateUpdate", "d:LateUpdate"));
}

namespace {
// A component with one of the two frame hooks only, writing to the Recorder's journal.
struct OnlyUpdate : Behaviour {
    void Update() override { Recorder::journal.push_back(gameObject().name + ":Update"); }
};
struct OnlyLate : Behaviour {
    void LateUpdate() override { Recorder::journal.push_back(gameObject().name + ":LateUpdate"); }
};
}  // namespace

TEST_F(Lifecycle, AComponentWithOneFrameHookGetsThatOneEveryFrameWhereverItsEntryMoves) {
    GameObject& gone = GameObject::Create("gone");
    gone.AddComponent<OnlyLate>();
    GameObject::Create("u").AddComponent<OnlyUpdate>();
    GameObject::Create("l").AddComponent<OnlyLate>();
    Make("r");
    Frame();  // starts
    TakeJournal();
    // Creation order holds within each hook, and all Update calls precede the LateUpdate calls.
    // Components lacking a hook leave no gap in its list.
    const std::vector<std::string> frame{"u:Update", "r:Update", "gone:LateUpdate", "l:LateUpdate", "r:LateUpdate"};
    for (int i = 0; i < 2; ++i) {
        Frame();
        EXPECT_EQ(TakeJournal(), frame) << "frame " << i;
    }
    // "gone" was first in the LateUpdate order only, so its removal shifts that list and leaves
    // the Update order as it was.
    Destroy(gone);
    Frame();  // freed at its end: the others move up
    TakeJournal();
    Frame();
    EXPECT_THAT(TakeJournal(), ElementsAre("u:Update", "r:Update", "l:LateUpdate", "r:LateUpdate"));
}

namespace {
// Touches its target every frame.
class Poker : public Behaviour {
public:
    Ref<Recorder> target;
    int updates = 0;

protected:
    void Update() override {
        // Counted before the target is used, so the count shows that Update was entered even when
        // Ping is never reached.
        ++updates;
        target->Ping();
    }
};
}  // namespace

TEST_F(Lifecycle, UsingADestroyedHandleLogsOneErrorAndTheFrameGoesOn) {
    Recorder& r = Make("victim");
    GameObject& g = GameObject::Create("poker");
    Poker& first = g.AddComponent<Poker>();
    // A second poker on the same object shows that the first one's error does not end the frame
    // for the others.
    Poker& second = g.AddComponent<Poker>();
    first.target = &r;
    second.target = &r;
    Destroy(r.gameObject());
    Debug::ClearCapture();
    Frame();
    EXPECT_EQ(first.updates, 1);
    EXPECT_EQ(second.updates, 1);
    auto lines = Debug::Lines();
    // One line per poker. The message can still name the dead Recorder and its object.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_THAT(lines[0].text, ::testing::HasSubstr("MissingReferenceError"));
    EXPECT_THAT(lines[0].text, ::testing::HasSubstr("Update on 'poker'"));
    EXPECT_THAT(lines[0].text, ::testing::HasSubstr("Recorder on 'victim' has been destroyed"));
    // A handle that never pointed anywhere throws the same error type as one whose target has
    // died.
    Ref<Recorder> empty;
    EXPECT_THROW(empty.Get(), MissingReferenceError);
}

TEST_F(Lifecycle, PersistentObjectsSurviveASceneLoadAndTheOldSceneIsTornDown) {
    WriteAsset("scenes/First.json", R"({"objects": [
        {"id": "keep", "components": [{"type": "Recorder", "fields": {"label": "keep"}}]},
        {"id": "keepChild", "parent": "keep"},
        {"id": "old", "components": [{"type": "Recorder", "fields": {"label": "old"}}]}]})");
    WriteAsset("scenes/Second.json", R"({"objects": [
        {"id": "new", "components": [{"type": "Recorder", "fields": {"label": "new"}}]}]})");
    ASSERT_TRUE(engine->LoadSceneNow("First"));
    // Called on the child, yet the root is what must survive: keep holds the Recorder and is
    // checked below.
    DontDestroyOnLoad(*engine->FindById("keepChild"));  // takes its root along
    Ref<GameObject> keep = engine->FindById("keep");
    Ref<GameObject> old = engine->FindById("old");
    TakeJournal();
    engine->RequestSceneLoad("Second");
    Frame();
    EXPECT_EQ(engine->ActiveSceneName(), "Second");
    EXPECT_TRUE(keep);
    EXPECT_TRUE(keep->IsPersistent());
    EXPECT_FALSE(old);
    // The requested load waits until the old scene has finished its updates. Then the old scene is
    // torn down and the new one is woken and started, all in the same frame. "keep" gets no
    // OnDisable or second Awake, and "new" gets its first Update in the next frame.
    EXPECT_THAT(TakeJournal(), ElementsAre("keep:Update", "old:Update", "keep:LateUpdate", "old:LateUpdate",
                                           "old:OnDisable", "old:OnDestroy", "new:Awake", "new:OnEnable", "new:Start"));
    Frame();
    EXPECT_THAT(TakeJournal(), ElementsAre("keep:Update", "new:Update", "keep:LateUpdate", "new:LateUpdate"));
}

TEST_F(Lifecycle, FocusReachesEveryLiveComponentAndQuitSavesTheStore) {
    // Records each value in order, so a missed or doubled focus call would show.
    struct Focus : Behaviour {
        std::vector<bool> seen;
        bool quit = false;
        void OnApplicationFocus(bool f) override { seen.push_back(f); }
        void OnApplicationQuit() override { quit = true; }
    };
    Focus& f = GameObject::Create("f").AddComponent<Focus>();
    Focus& disabled = GameObject::Create("g").AddComponent<Focus>();
    // Disabling stops the frame hooks, but focus changes are still delivered, as the equal lists
    // show.
    disabled.SetEnabled(false);
    engine->SetFocus(false);
    engine->SetFocus(true);
    EXPECT_EQ(f.seen, (std::vector<bool>{false, true}));
    EXPECT_EQ(disabled.seen, (std::vector<bool>{false, true}));
    // Leaves an unsaved change, so the clean store afterwards shows that Quit did the saving.
    engine->Store().SetInt("k", 7);
    engine->Quit();
    EXPECT_TRUE(f.quit);
    EXPECT_FALSE(engine->Store().HasUnsavedChanges());
}
