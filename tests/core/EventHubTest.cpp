/*
 * Pins down how hub events treat their handler list, with OnAddcoin as the example. CoinListener
 * objects subscribe a pair of receiver and operation, the DoFire raisers call the handlers, and a
 * shared log records who was called and in what order. A raise walks the list as it stood when the
 * raise began, so several tests change the list from inside a handler and then compare the log.
 * The hub's events are static and outlive a test, so a test must leave OnAddcoin without handlers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <thread>
#include <string>
#include <utility>
#include <vector>

#include "core/EventManager.h"
#include "engine/Debug.h"

namespace {

using Log = std::vector<std::string>;

// Written like the game's subscribers: in the list while enabled, destroyed disabled.
class CoinListener {
public:
    CoinListener(Log& into, std::string listenerName) : log(into), name(std::move(listenerName)) {}
    ~CoinListener() {
        if (enabled) OnDisable();
    }

    void OnEnable() {
        EventManager::OnAddcoin.Add({this, &CoinListener::AddCoin});
        enabled = true;
    }
    void OnDisable() {
        EventManager::OnAddcoin.Remove({this, &CoinListener::AddCoin});
        enabled = false;
    }

    // Logs before running onReceive, so entries made by a nested raise come after this one.
    void AddCoin(int amount) {
        log.push_back(name + ":" + std::to_string(amount));
        if (onReceive) onReceive();
    }
    void DetuctCoins(int amount) { log.push_back(name + ":-" + std::to_string(amount)); }

    // Runs in the middle of a raise, which lets a test add, remove, raise or throw while the list
    // is being walked.
    std::function<void()> onReceive;

private:
    Log& log;
    std::string name;
    bool enabled = false;
};

class EventHubTest : public testing::Test {
protected:
    // Runs after the test body has returned, when its local listeners have been destroyed and have
    // unsubscribed themselves.
    void TearDown() override { EXPECT_FALSE(EventManager::OnAddcoin.HasHandlers()) << "a test left a handler behind"; }

    Log log;
};

TEST_F(EventHubTest, RaiseWithoutHandlersIsLostSilently) {
    Debug::ClearCapture();
    EventManager::DoFireShowPanel(PanelName::MainMenu, true);
    EventManager::DoFireStartLoading("GamePlay");
    EventManager::DoFireAddcoin(50);
    EXPECT_TRUE(Debug::Lines().empty());

    CoinListener late(log, "late");
    late.OnEnable();
    EXPECT_TRUE(log.empty()) << "an earlier raise must not be delivered on enabling";
}

TEST_F(EventHubTest, EnableDisableEnableKeepsOneEntry) {
    CoinListener coins(log, "coins");
    coins.OnEnable();
    coins.OnDisable();
    coins.OnEnable();
    // Had the Remove failed to match, two entries would stand here and a single payment would be
    // logged twice.
    EXPECT_EQ(EventManager::OnAddcoin.Count(), 1u);
    EventManager::DoFireAddcoin(100);
    EXPECT_EQ(log, (Log{"coins:100"}));

    coins.OnDisable();
    EXPECT_FALSE(EventManager::OnAddcoin.HasHandlers());
    EventManager::DoFireAddcoin(50);
    EXPECT_EQ(log, (Log{"coins:100"}));
}

TEST_F(EventHubTest, RemoveMatchesReceiverAndOperation) {
    CoinListener a(log, "a");
    CoinListener b(log, "b");
    struct Case {
        const char* what;
        Handler<int> removed;
        bool removes;
    };
    const Case cases[] = {
        {"same pair made anew", {&a, &CoinListener::AddCoin}, true},
        {"other receiver", {&b, &CoinListener::AddCoin}, false},
        {"other operation", {&a, &CoinListener::DetuctCoins}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EventManager::OnAddcoin.Add({&a, &CoinListener::AddCoin});
        EventManager::OnAddcoin.Remove(c.removed);
        EXPECT_EQ(EventManager::OnAddcoin.Count(), c.removes ? 0u : 1u);
        // Empties the list for the next case. After the first case the handler is already gone, so
        // this Remove finds nothing and must be harmless.
        EventManager::OnAddcoin.Remove({&a, &CoinListener::AddCoin});
    }
}

TEST_F(EventHubTest, HandlerRemovedDuringRaiseIsStillCalledInThatRaise) {
    CoinListener a(log, "a");
    CoinListener b(log, "b");
    a.OnEnable();
    b.OnEnable();
    // b leaves the list while a is being called, before its own turn. The first raise still
    // reaches b; the second logs a alone.
    a.onReceive = [&] { b.OnDisable(); };

    EventManager::DoFireAddcoin(100);
    EXPECT_EQ(log, (Log{"a:100", "b:100"}));
    EventManager::DoFireAddcoin(50);
    EXPECT_EQ(log, (Log{"a:100", "b:100", "a:50"}));
}

TEST_F(EventHubTest, HandlerAddedDuringRaiseWaitsForTheNextRaise) {
    CoinListener a(log, "a");
    CoinListener c(log, "c");
    a.OnEnable();
    a.onReceive = [&] {
        c.OnEnable();
        // Without this the second raise would enable c again and leave a duplicate entry behind.
        a.onReceive = nullptr;
    };

    EventManager::DoFireAddcoin(100);
    EXPECT_EQ(log, (Log{"a:100"}));
    EventManager::DoFireAddcoin(50);
    EXPECT_EQ(log, (Log{"a:100", "a:50", "c:50"}));
}

// The inner raise ends first; the outer one is still walking its list, so the lists retired
// after the inner raise must outlive the outer one too (a freed list would be reused by the next).
TEST_F(EventHubTest, AnInnerRaiseEndingLeavesTheOuterRaiseItsList) {
    CoinListener a(log, "a");
    CoinListener b(log, "b");
    CoinListener c(log, "c");
    a.OnEnable();
    b.OnEnable();
    bool inner = false;
    a.onReceive = [&] {
        // The inner raise calls a again, and this stops it from nesting further: exchange gives
        // false on the first call and true on the second. The outer raise logs a:1, the inner one
        // logs a:2 and b:2, then b is removed and c added. The outer raise still walks its old
        // list, so b:1 follows and c hears nothing.
        if (std::exchange(inner, true)) return;
        EventManager::DoFireAddcoin(2);
        b.OnDisable();
        c.OnEnable();
    };

    EventManager::DoFireAddcoin(1);
    EXPECT_EQ(log, (Log{"a:1", "a:2", "b:2", "b:1"}));
}

TEST_F(EventHubTest, DuplicateIsCalledTwiceAndRemoveTakesTheLastOne) {
    CoinListener a(log, "a");
    CoinListener b(log, "b");
    a.OnEnable();
    b.OnEnable();
    a.OnEnable();
    EventManager::DoFireAddcoin(1);
    EXPECT_EQ(log, (Log{"a:1", "b:1", "a:1"}));

    // The list is a, b, a. Taking the last entry leaves a, b, which gives a:2 before b:2; taking
    // the first would give the opposite order.
    a.OnDisable();
    log.clear();
    EventManager::DoFireAddcoin(2);
    EXPECT_EQ(log, (Log{"a:2", "b:2"}));
    // The first OnDisable already cleared the enabled flag, so the destructor would not remove the
    // entry that is left.
    a.OnDisable();
}

TEST_F(EventHubTest, FailingHandlerEndsTheRaiseAndReachesTheCaller) {
    CoinListener failing(log, "failing");
    CoinListener after(log, "after");
    failing.OnEnable();
    after.OnEnable();
    // Removes during the raise too, so the failed raise must still release the lists it saw.
    failing.onReceive = [&] {
        after.OnDisable();
        after.OnEnable();
        throw std::runtime_error("handler failed");
    };

    EXPECT_THROW(EventManager::DoFireAddcoin(10), std::runtime_error);
    // The exception stops the walk before the second handler, so its name is missing here although
    // it is subscribed.
    EXPECT_EQ(log, (Log{"failing:10"}));

    failing.OnDisable();
    EventManager::DoFireAddcoin(20);
    // The listener that removed and added itself again during the failed raise stands in the list
    // once, so 20 is logged once.
    EXPECT_EQ(log, (Log{"failing:10", "after:20"}));
}

// Outside the hub an event can be listened to, never raised: only the DoFire raisers raise.
template <class E>
concept RaisableFromOutside = requires(E& event) { event.Raise(1); };

TEST_F(EventHubTest, OnlyTheHubRaisesItsEvents) {
    EXPECT_FALSE(RaisableFromOutside<decltype(EventManager::OnAddcoin)>);
    EXPECT_TRUE(RaisableFromOutside<Event<int>>);  // the check itself can tell
}

TEST_F(EventHubTest, AnAddRemoveOrRaiseOffTheMainThreadIsAnErrorLineAndChangesNothing) {
#ifdef NDEBUG
    GTEST_SKIP() << "the thread check is part of debug builds";
#endif
    CoinListener a(log, "a");
    a.OnEnable();
    Debug::ClearCapture();
    std::thread([&] {
        EventManager::DoFireAddcoin(5);
        EventManager::OnAddcoin.Add({&a, &CoinListener::DetuctCoins});
        EventManager::OnAddcoin.Remove({&a, &CoinListener::AddCoin});
    }).join();
    // The join above has ended the thread, so the log and the captured lines can be read here
    // without a race.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(EventManager::OnAddcoin.Count(), 1u);
    std::vector<std::string> errors;
    for (const LogLine& line : Debug::Lines())
        if (line.level == LogLevel::Error) errors.push_back(line.text);
    ASSERT_EQ(errors.size(), 3u);
    for (const char* call : {"Raise", "Add", "Remove"})
        EXPECT_TRUE(Debug::Contains(std::string("Event.") + call + " called off the main thread")) << call;
    EventManager::DoFireAddcoin(7);  // the main thread's own calls go on as before
    // One entry also proves that the thread's Add was refused: a second handler, DetuctCoins,
    // would have logged a:-7 as well.
    EXPECT_EQ(log, (Log{"a:7"}));
    a.OnDisable();
}

}  // namespace
