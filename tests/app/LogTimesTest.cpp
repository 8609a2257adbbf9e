#include "app/LogTimes.h"

#include <gtest/gtest.h>

TEST(LogTimes, ThePrefixIsMinutesSecondsAndMillisecondsOfTheRun) {
    const std::pair<int64_t, const char*> cases[] = {
        {0, "[00:00.000] "},
        {999, "[00:00.000] "},           // cut to the millisecond, never rounded up
        {61'500'000, "[01:01.500] "},
        {204'366'999, "[03:24.366] "},
        {6'000'000'000, "[100:00.000] "},  // past 99 minutes the field grows
    };
    for (auto [micros, text] : cases) EXPECT_EQ(TimePrefix(micros), text) << micros;
}
