#include <gmock/gmock.h>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/PointerEventData.h"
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
        off = &g.AddComponent<Pad>();
        off->SetEnabled(false);
    }
    Pad* pad = nullptr;
    Pad* off = nullptr;
};
}  // namespace

TEST_F(Pointers, ADragRunsFromDownOverRealTimeToUpOnTheEnabledComponents) {
    Time::timeScale = 0;  // scripted gestures run in real time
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
    pad->gameObject().SetActive(false);
    Frame(3);
    EXPECT_THAT(pad->seen, ElementsAre("down 10,20"));
}
