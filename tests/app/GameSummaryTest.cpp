#include <gtest/gtest.h>

#include <string>

#include "app/GameSummary.h"
#include "core/EventManager.h"
#include "frontend/Coin/coins.h"
#include "tests/support/EngineFixture.h"

namespace {
class GameSummaryTest : public EngineTest {};

// A guard's fall pays 100; the finish pays 50: only falls count as guards felled.
TEST_F(GameSummaryTest, NamesTheGuardsFelledAndTheCoinsPaidByEvent) {
    StartEngine();
    GameSummary summary;
    for (int amount : {100, 50, 100}) EventManager::DoFireAddcoin(amount);
    std::string text = summary.Text(1, 1);
    EXPECT_NE(text.find("guards felled 2, coins paid by event 250"), std::string::npos) << text;
    EXPECT_NE(text.find("coins 1000, unlocks 0, "), std::string::npos) << "no coin label listened: " << text;
}

// A purchase writes the balance straight to the store and a reward adds to it: the summary
// counts both from the balance itself, frame by frame.
TEST_F(GameSummaryTest, CountsTheCoinsEarnedAndSpentFromTheBalance) {
    StartEngine();
    GameSummary summary;
    for (int balance : {700, 700, 1200, 1100}) {
        coins::SetCoinAmount(balance);
        summary.WatchBalance();
    }
    std::string text = summary.Text(1, 1);
    EXPECT_NE(text.find("coins 1100, "), std::string::npos) << text;
    EXPECT_NE(text.find("coins earned 500, spent 400, "), std::string::npos) << text;
}
}  // namespace
