/*
 * Checks the simulated device clock and the date type it returns. UTC is a start date plus the
 * engine's real time plus any moves, and local time adds an offset to that. These settings are
 * static, so a new engine has to put them back. The date tests need no engine and cover the empty
 * date "never" and the range checks.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/device/DeviceClock.h"
#include "tests/support/EngineFixture.h"

using namespace std::chrono_literals;

namespace {
class DeviceClockTest : public EngineTest {
protected:
    void SetUp() override { StartEngine(); }
};
}  // namespace

TEST_F(DeviceClockTest, TheClockIsTheEnginesRealTimeFromItsStartWhateverTheTimeScale) {
    EXPECT_EQ(DeviceClock::UtcNow(), DateTime::Civil(2024, 6, 1, 9, 0, 0));
    Time::timeScale = 0;
    Frame(64 * 10);
    EXPECT_EQ(DeviceClock::UtcNow(), DateTime::Civil(2024, 6, 1, 9, 0, 10));
    EXPECT_EQ(DeviceClock::Now(), DeviceClock::UtcNow());

    DeviceClock::SetUtcOffset(-150min);
    // Replacing the start keeps the 10 s already run: 23:59:55 becomes 00:00:05 on the next day.
    // The offset of -2 h 30 min then puts local time back to 21:30:05 on the old day.
    DeviceClock::SetUtcStart(DateTime::Civil(2023, 12, 31, 23, 59, 55));
    EXPECT_EQ(DeviceClock::UtcNow(), DateTime::Civil(2024, 1, 1, 0, 0, 5));
    EXPECT_EQ(DeviceClock::Now().ToString(), "2023-12-31 21:30:05");
    DeviceClock::Move(4h);
    EXPECT_EQ(DeviceClock::UtcNow().ToString(), "2024-01-01 04:00:05");
    Frame();
    // One frame is 1/64 s, or 15625 microseconds. The text shows a fraction only when there is
    // one.
    EXPECT_EQ(DeviceClock::UtcNow().ToString(), "2024-01-01 04:00:05.015625");
    EXPECT_THROW(DeviceClock::SetUtcStart(DateTime::Never()), std::invalid_argument);
}

TEST_F(DeviceClockTest, EachEngineStartsTheClockAfresh) {
    DeviceClock::SetUtcOffset(60min);
    DeviceClock::Move(-24h);
    Frame(64);
    engine.reset();
    StartEngine();
    EXPECT_EQ(DeviceClock::UtcNow(), DeviceClock::DefaultStart());
    // Local time equal to UTC shows that the offset was dropped along with the move.
    EXPECT_EQ(DeviceClock::Now(), DeviceClock::DefaultStart());
}

TEST(DateTimeTest, NeverIsEmptyAndBeforeEveryDate) {
    const DateTime epoch = DateTime::FromMicros(0);
    const DateTime early = DateTime::Civil(1, 1, 1);
    DateTime never;
    EXPECT_TRUE(never.IsNever());
    EXPECT_EQ(never, DateTime::Never());
    EXPECT_LT(never, early);
    EXPECT_LT(early, epoch);
    EXPECT_TRUE((never + 4h).IsNever());
    EXPECT_FALSE(never < never);  // an empty expiry is never later than an empty now
    EXPECT_EQ(never.ToString(), "never");
    EXPECT_THROW(never.MicrosSinceEpoch(), std::logic_error);

    EXPECT_EQ(epoch.SecondsSince(never), INFINITY);  // the first "more than 10 s since" passes
    EXPECT_EQ(never.SecondsSince(epoch), -INFINITY);
    // Taken as a case of its own: subtracting one infinity from another would give NaN, which
    // equals nothing.
    EXPECT_EQ(never.SecondsSince(never), 0);
    EXPECT_EQ((epoch + 10500ms).SecondsSince(epoch), 10.5);
    EXPECT_EQ((epoch - 1s).ToString(), "1969-12-31 23:59:59");
    EXPECT_EQ((DateTime::Civil(2024, 2, 28, 22) + 4h).ToString(), "2024-02-29 02:00:00");
}

TEST(DateTimeTest, ImpossibleDatesAreRefused) {
    // The unary plus turns each lambda into a plain function pointer, giving the list one element
    // type. Each date has one part a single step too far, such as hour 24 or 29 February in a
    // common year.
    for (auto make : {+[] { DateTime::Civil(2023, 2, 29); }, +[] { DateTime::Civil(2024, 13, 1); },
                      +[] { DateTime::Civil(2024, 1, 1, 24); }, +[] { DateTime::Civil(2024, 1, 1, 0, 60); }})
        EXPECT_THROW(make(), std::invalid_argument);
}
