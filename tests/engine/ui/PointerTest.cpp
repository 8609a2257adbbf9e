/*
 * Checks how pointer events reach the components of an object, whether they come from scripted
 * gestures or are delivered directly. Pads record each down, drag and up as text, so a whole
 * gesture can be compared as one list. Gestures advance with the frames the test runs, while a
 * direct delivery is complete when its call returns.
 */
#include <gmock/gmock.h>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerEvents.h"
#include "tests/support/EngineFixture.h"

using ::testing::ElementsAre;

namespace {
class Pad : public Behaviour {
public:
    std::vector<std::string> seen;

protected:
    void OnPointerDown(const PointerEventData& e) override { seen.push_back(fmt::format("down {},{}", e.position.x, e.position.y)); }
    void OnDrag(const PointerEventData& e) override { seen.push_back(fmt::format("drag {},{} by {},{}", e.position.x, e.position.y, e.delta.x, e.delta.y)); }
    void OnPointerUp(const PointerEventData& e) override { seen.push_back(fmt::format("up {},{}", e.position.x, e.position.y)); }
};

class Pointers : public EngineTest {
protected:
    void SetUp() override {
        StartEngine();
        GameObject& g = GameObject::Create("Area");
        g.transform().SetPosition({10, 20, 0});
        pad = &g.AddComponent<Pad>();
        // A second, disabled pad on the same object shows that delivery is decided for each
        // component and not just for the object.
        off = &g.AddComponent<Pad>();
        off->SetEnabled(false);
    }
    Pad* pad = nullptr;
    Pad* off = nullptr;
};
}  // namespace

TEST_F(Pointers, ADragRunsFromDownOverRealTimeToUpOnTheEnabledComponents) {
    Time::timeScale = 0;  // scripted gestures run in real time
    // The offset is spread evenly over four frames: 8 / 4 = 2 and -4 / 4 = -1 for each drag. It
    // starts at the object's position, 10,20, and ends at 18,16, where the up is also reported.
    ScriptedInput::Drag({8, -4}, "Area", 4 * kFrame);
    Frame(5);
    EXPECT_THAT(pad->seen, ElementsAre("down 10,20", "drag 12,19 by 2,-1", "drag 14,18 by 2,-1", "drag 16,17 by 2,-1",
                                       "drag 18,16 by 2,-1", "up 18,16"));
    EXPECT_TRUE(off->seen.empty());
}

TEST_F(Pointers, AHoldGoesUpAfterItsTimeAndAHiddenTargetGetsNoMore) {
    ScriptedInput::Hold("Area", 2 * kFrame);
    Frame(1);
    EXPECT_THAT(pad->seen, ElementsAre("down 10,20"));
    Frame(1);
    EXPECT_THAT(pad->seen, ElementsAre("down 10,20", "up 10,20"));

    pad->seen.clear();
    ScriptedInput::Hold("Area", 2 * kFrame);
    // Hidden before a frame has run, and yet the pad has its down: Hold delivers that at once. The
    // up that would follow is dropped.
    pad->gameObject().SetActive(false);
    Frame(3);
    EXPECT_THAT(pad->seen, ElementsAre("down 10,20"));
}

namespace {
// Notes each pointer down in a shared journal; a relay first passes it on to another object.
class Ear : public Behaviour {
public:
    // Has to be set before the first pointer down, as the handler uses it unchecked.
    std::vector<std::string>* journal = nullptr;
    GameObject* passOn = nullptr;

protected:
    void OnPointerDown(const PointerEventData& e) override {
        // Written before the event is passed on, so a relay's entry comes ahead of those it
        // causes.
        journal->push_back(gameObject().name + (passOn ? " relays" : " hears"));
        if (passOn) PointerEvents::Down(*passOn, e);
    }
};
}  // namespace

// A handler that delivers to another object mid-delivery: the first delivery goes on to its
// own remaining receivers, and the inner one reaches only its object's.
TEST_F(Pointers, ADeliveryInsideADeliveryLeavesTheOuterOneWhole) {
    std::vector<std::string> journal;
    GameObject& a = GameObject::Create("A");
    GameObject& b = GameObject::Create("B");
    for (GameObject* g : {&a, &b})
        for (int i = 0; i < 2; ++i) g->AddComponent<Ear>().journal = &journal;
    // Only the first of A's two Ears becomes a relay; the other one just listens.
    a.GetComponent<Ear>()->passOn = &b;
    PointerEvents::Down(a, {});
    EXPECT_THAT(journal, ElementsAre("A relays", "B hears", "B hears", "A hears"));
}
