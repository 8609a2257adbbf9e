/*
 * Checks the wiring between the hub's DoFire raisers and their events, one table row per pair. A
 * row holds the event's name, a function that subscribes or unsubscribes a Recorder, a call to the
 * raiser, and the payload expected as text. The fixture subscribes a recorder to each event in the
 * table before the test and takes them out afterwards. The test then fires the rows in turn and
 * demands that the shared log holds exactly the one expected line.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/EventManager.h"

namespace {

using Log = std::vector<std::string>;

// One per event; writes "<event>:<payload>" so a raiser wired to the wrong event shows up.
class Recorder {
public:
    Recorder(Log& into, std::string eventName) : log(into), event(std::move(eventName)) {}

    // The handlers below turn their payload into text, so events with different parameter types
    // can share one log and one comparison. An event without a payload leaves nothing after the
    // colon, as in "OnAnimateCoin:".
    void OnNothing() { Write(""); }
    void OnBool(bool value) { Write(value ? "true" : "false"); }
    void OnInt(int value) { Write(std::to_string(value)); }
    void OnText(const std::string& value) { Write(value); }
    // Both arguments go into the text, so a raiser that drops or alters the flag is noticed: the
    // Mode panel with true reads "2,true".
    void OnPanel(PanelName panel, bool deactiveOther) { Write(Name(panel) + (deactiveOther ? ",true" : ",false")); }
    void OnPanelOnly(PanelName panel) { Write(Name(panel)); }
    void OnWepon(WeponType wepon) { Write(std::to_string(static_cast<int>(wepon))); }
    void OnTransform(Transform* transform) { Write(Address(transform)); }

    // Turns the address into a decimal number without reading the object. The recorder and the
    // expected payload both use it, so equal text means the same pointer came through.
    static std::string Address(const Transform* transform) {
        return std::to_string(reinterpret_cast<std::uintptr_t>(transform));
    }

private:
    // Uses the enumerator's number, so reordering PanelName changes the payloads expected in the
    // table.
    static std::string Name(PanelName panel) { return std::to_string(static_cast<int>(panel)); }
    void Write(const std::string& payload) { log.push_back(event + ":" + payload); }

    Log& log;
    std::string event;
};

struct Wire {
    const char* event;
    // With add true it subscribes the recorder; with false it removes the same pair again.
    std::function<void(Recorder*, bool add)> subscribe;
    std::function<void()> fire;
    std::string payload;
};

// Args is deduced from the event and from the operation, and the two must agree. A row that pairs
// an event with a recorder method of another signature therefore does not compile.
template <class... Args>
std::function<void(Recorder*, bool)> Subscriber(HubEvent<Args...>& event, void (Recorder::*operation)(Args...)) {
    // The event is captured by reference because the hub's own list must change, not a copy; it
    // has to outlive the returned function, which the hub's static events do. The operation is a
    // parameter of this function, so it is captured by value.
    return [&event, operation](Recorder* recorder, bool add) {
        if (add)
            event.Add({recorder, operation});
        else
            event.Remove({recorder, operation});
    };
}

// Never dereferenced: the hub only carries the pointer.
alignas(std::max_align_t) unsigned char transformSpot[1];
Transform* const someTransform = reinterpret_cast<Transform*>(transformSpot);

using E = EventManager;
using R = Recorder;

// Built on the first call and kept, so SetUp, TearDown and the test see the same rows in the same
// order. A new event needs a row here, otherwise a raise that lands on it by mistake goes unseen.
const std::vector<Wire>& Wires() {
    static const std::vector<Wire> wires = {
        {"OnPauseAdBraker", Subscriber(E::OnPauseAdBraker, &R::OnBool), [] { E::DoFirePauseAddBraker(true); }, "true"},
        {"OnResetAdsCounter", Subscriber(E::OnResetAdsCounter, &R::OnInt), [] { E::DoFireResetAdsCounter(30); }, "30"},
        {"OnEnableCarUI", Subscriber(E::OnEnableCarUI, &R::OnBool), [] { E::DoFireEnableCarUI(false); }, "false"},
        {"OnEnableHarvestor", Subscriber(E::OnEnableHarvestor, &R::OnBool), [] { E::DoFireEnableHarvestor(true); }, "true"},
        {"OnEnableFruitPicker", Subscriber(E::OnEnableFruitPicker, &R::OnBool), [] { E::DoFireEnableFruitPicker(false); }, "false"},
        {"OnEnableHouseTractor", Subscriber(E::OnEnableHouseTractor, &R::OnBool), [] { E::DoFireEnableHouseTractor(true); }, "true"},
        {"OnEnableHouserHarvestor", Subscriber(E::OnEnableHouserHarvestor, &R::OnBool), [] { E::DoFireEnableHouseHarvestor(false); }, "false"},
        {"OnEnableHouseFruitPicker", Subscriber(E::OnEnableHouseFruitPicker, &R::OnBool), [] { E::DoFireEnableHouseFruitPicker(true); }, "true"},
        {"OnAddcoin", Subscriber(E::OnAddcoin, &R::OnInt), [] { E::DoFireAddcoin(100); }, "100"},
        {"OnDetuctCoin", Subscriber(E::OnDetuctCoin, &R::OnInt), [] { E::DoFireDetuctCoin(250); }, "250"},
        {"OnAnimateCoin", Subscriber(E::OnAnimateCoin, &R::OnNothing), [] { E::DoFireAnimateCoin(); }, ""},
        {"OnShowText", Subscriber(E::OnShowText, &R::OnText), [] { E::DoFireShowMessage("Not enough coins!"); }, "Not enough coins!"},
        {"OnSetTypeText", Subscriber(E::OnSetTypeText, &R::OnNothing), [] { E::DoFireSetTpingText(); }, ""},
        {"OnShowpanel", Subscriber(E::OnShowpanel, &R::OnPanel), [] { E::DoFireShowPanel(PanelName::Mode, true); }, "2,true"},
        {"OnDeactivePanel", Subscriber(E::OnDeactivePanel, &R::OnPanelOnly), [] { E::DoFireDeactivePanel(PanelName::PlayerSelection); }, "3"},
        {"OnLoadScene", Subscriber(E::OnLoadScene, &R::OnText), [] { E::DoFireStartLoading("GamePlay"); }, "GamePlay"},
        {"OnWeponTypeChanged", Subscriber(E::OnWeponTypeChanged, &R::OnWepon), [] { E::DoFireChangeWeapon(WeponType::soward); }, "3"},
        {"OnHideWepon", Subscriber(E::OnHideWepon, &R::OnNothing), [] { E::DoFireHideWeapon(); }, ""},
        {"OnPlayerDied", Subscriber(E::OnPlayerDied, &R::OnNothing), [] { E::DoFirePlayerDied(); }, ""},
        {"OnEnablePlayerCamera", Subscriber(E::OnEnablePlayerCamera, &R::OnBool), [] { E::DoFireEnablePlayerCamera(false); }, "false"},
        {"OnShowPlayerPath", Subscriber(E::OnShowPlayerPath, &R::OnBool), [] { E::DoFireShowPlayerPath(false); }, "false"},
        {"OnShowPath", Subscriber(E::OnShowPath, &R::OnInt), [] { E::DoFireShowNextPath(4); }, "4"},
        {"OnCompleteTutorial", Subscriber(E::OnCompleteTutorial, &R::OnNothing), [] { E::DoFireCompleteTutorial(); }, ""},
        {"OnSetDirection", Subscriber(E::OnSetDirection, &R::OnTransform), [] { E::DoFireSetDirection(someTransform); }, R::Address(someTransform)},
        {"OnShowInventoryPointer", Subscriber(E::OnShowInventoryPointer, &R::OnBool), [] { E::DoFireShowInventoryPointer(true); }, "true"},
        {"OnShowBaskit", Subscriber(E::OnShowBaskit, &R::OnBool), [] { E::DoFireShowBaskit(false); }, "false"},
        {"OnshowInstructinPanel", Subscriber(E::OnshowInstructinPanel, &R::OnBool), [] { E::DoFireshowInstructinPanel(true); }, "true"},
    };
    return wires;
}

// Every event has a recorder, so a raise that lands on a neighbour is caught.
class EventManagerRaisersTest : public testing::Test {
protected:
    void SetUp() override {
        for (const Wire& wire : Wires()) {
            // The hub keeps the recorder's address. Holding recorders by unique_ptr keeps those
            // addresses fixed while the vector grows.
            recorders.push_back(std::make_unique<Recorder>(log, wire.event));
            wire.subscribe(recorders.back().get(), true);
        }
    }
    void TearDown() override {
        // Recorder i belongs to row i because SetUp pushed them in table order. They must leave
        // the hub here, before the fixture destroys them, or the static events would keep pointers
        // to dead objects.
        for (std::size_t i = 0; i < Wires().size(); ++i) Wires()[i].subscribe(recorders[i].get(), false);
    }

    Log log;
    std::vector<std::unique_ptr<Recorder>> recorders;
};

TEST_F(EventManagerRaisersTest, EachRaiserReachesOnlyItsOwnEventWithThePayload) {
    for (const Wire& wire : Wires()) {
        SCOPED_TRACE(wire.event);
        // Drops the line of the previous row, so the comparison sees this raise alone.
        log.clear();
        wire.fire();
        // Comparing the whole log catches a raise that reaches nobody, the wrong event, or two
        // events at once. For DoFireAddcoin(100) the log must be just "OnAddcoin:100".
        EXPECT_EQ(log, (Log{std::string(wire.event) + ":" + wire.payload}));
    }
}

}  // namespace
