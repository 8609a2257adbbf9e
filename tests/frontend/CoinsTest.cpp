#include <csignal>
#include <limits>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/store/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontend/Coin/coins.h"
#include "frontend/Unlock/UnlockManager.h"
#include "tests/frontend/ShopScene.h"
#include "tests/support/ExpectNear.h"

namespace {
class Coins : public ShopScene {
protected:
    std::string Label() { return Get<Text>("label").text; }
    // Runs `act` in a child process with its own engine on this data directory, which is
    // killed right after; the store is then what a kill leaves behind.
    template <class F>
    void KilledAfter(F act) {
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            Open();
            act();
            raise(SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        Open();
    }
};
}  // namespace

TEST(CoinsFormat, ShortFormAtTheBoundaries) {
    constexpr int64_t kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    struct Case { int64_t num; const char* text; };
    for (Case c : {Case{999, "999"}, {1000, "1k"}, {1050, "1k"}, {1500, "1.5k"}, {12345, "12.3k"}, {999999, "1000k"},
                   {1000000, "1M"}, {2500000, "2.5M"}, {1000000000, "1B"}, {-250, "-250"}, {-2500, "-2500"},
                   {kMax, "2.1B"}, {kMin, "-2147483648"}, {0, "0"}})
        EXPECT_EQ(coins::FormatNumber(c.num), c.text) << c.num;
}

TEST_F(Coins, APaymentIsStoredAtOnceAndTheLabelCountsUpOverHalfASecond) {
    Open();
    coins::SetCoinAmount(900);
    Open();  // the label shows the stored balance when it is enabled
    EXPECT_EQ(Label(), "900");
    EventManager::DoFireAddcoin(100);
    EXPECT_EQ(coins::CoinAmount(), 1000);
    EXPECT_EQ(Label(), "900");
    Frame(16);  // a quarter second: OutQuad is three quarters of the way
    EXPECT_EQ(Label(), "975");
    Frame(16);
    EXPECT_EQ(Label(), "1k");
    EventManager::DoFireAddcoin(100);
    EventManager::DoFireAddcoin(100);  // two in quick succession: the label ends on the sum
    EXPECT_EQ(coins::CoinAmount(), 1200);
    Frame(32);
    EXPECT_EQ(Label(), "1.2k");
}

TEST_F(Coins, TheBalanceSaturatesInsteadOfWrapping) {
    Open();
    coins::SetCoinAmount(std::numeric_limits<int>::max() - 10);
    EventManager::DoFireAddcoin(100);
    EXPECT_EQ(coins::CoinAmount(), std::numeric_limits<int>::max());
    coins::SetCoinAmount(-100);  // no floor: a deduction can go below zero, but not wrap
    EventManager::DoFireDetuctCoin(std::numeric_limits<int>::max());
    EXPECT_EQ(coins::CoinAmount(), std::numeric_limits<int>::min());
}

TEST_F(Coins, EventsChangeTheBalanceOncePerEnabledLabel) {
    std::string two = kScene;
    two.insert(two.rfind("]}"), R"(, {"id": "coins.2", "components": [{"type": "coins", "fields": {"text": "label",
        "canvasTransform": "canvas", "targetUI": "icon", "mybutton": "more"}}]})");
    struct Case { int labels; int after; };
    for (Case c : {Case{0, 1000}, {1, 1100}, {2, 1200}}) {
        Open(c.labels == 2 ? two : kScene);
        coins::SetCoinAmount(1000);
        Get<coins>("coins").SetEnabled(c.labels > 0);
        EventManager::DoFireAddcoin(80);
        EventManager::DoFireDetuctCoin(-20);
        EXPECT_EQ(coins::CoinAmount(), c.after) << c.labels << " labels";
    }
}

TEST_F(Coins, TheBurstStartsAtTheAreasCentreAndLandsOnTheTarget) {
    Open();
    EventManager::DoFireAnimateCoin();
    EXPECT_TRUE(Active("coin.1"));
    ExpectNear(Get<RectTransform>("coin.1").anchoredPosition, Vector2{200, 100});
    EventManager::DoFireAnimateCoin();  // ignored while the first burst flies
    Frame(20);  // spread out (0.3 s), then flying
    EXPECT_TRUE(Active("coin.2"));
    Frame(40);  // 0.6 s of flight
    EXPECT_FALSE(Active("coin.1"));
    ExpectNear(Get<RectTransform>("coin.2").position(), Get<RectTransform>("icon").position());
    EventManager::DoFireAnimateCoin();
    EXPECT_TRUE(Active("coin.1")) << "a landing reopens the burst";
}

TEST_F(Coins, AKillRightAfterACoinPurchaseKeepsThePaymentAndTheUnlockTogether) {
    KilledAfter([this] {
        Get<UnlockManager>("station").BuyWithCoins();
    });
    EXPECT_EQ(coins::CoinAmount(), 500);
    EXPECT_EQ(PlayerPrefs::GetInt("unlockItem"), 1);
}

TEST_F(Coins, AKillAfterTheCoinRewardKeepsTheCoins) {
    KilledAfter([this] { Get<coins>("coins").RewardCoind(); });
    EXPECT_EQ(coins::CoinAmount(), 1500);
}
