/*
 * Holds a moment as a count of microseconds, or as an empty optional for never. Civil dates are
 * checked and turned into that count, arithmetic works on the count alone, and ToString splits it
 * back into calendar fields. No time zone is stored, so callers must not mix UTC and local values.
 */
#include "engine/device/DateTime.h"

#include <fmt/format.h>

#include <limits>
#include <ostream>
#include <stdexcept>

namespace {
using namespace std::chrono;
}

DateTime DateTime::FromMicros(int64_t sinceEpoch) {
    DateTime t;
    t.micros_ = sinceEpoch;
    return t;
}

DateTime DateTime::Civil(int year, unsigned month, unsigned day, unsigned hour, unsigned minute, unsigned second) {
    year_month_day date{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
    // The calendar check knows month lengths and leap years, so 2023-02-29 is refused; second 60
    // is refused too.
    if (!date.ok() || hour > 23 || minute > 59 || second > 59)
        throw std::invalid_argument(fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02} is no date and time", year, month,
                                                day, hour, minute, second));
    auto at = sys_days{date} + hours{hour} + minutes{minute} + seconds{second};
    return FromMicros(duration_cast<microseconds>(at.time_since_epoch()).count());
}

int64_t DateTime::MicrosSinceEpoch() const {
    if (!micros_) throw std::logic_error("DateTime: never has no time since the epoch");
    return *micros_;
}

DateTime DateTime::operator+(microseconds span) const {
    if (!micros_) return {};
    return FromMicros(*micros_ + span.count());
}

double DateTime::SecondsSince(const DateTime& earlier) const {
    constexpr double kForever = std::numeric_limits<double>::infinity();
    if (IsNever()) return earlier.IsNever() ? 0 : -kForever;
    if (earlier.IsNever()) return kForever;
    // The subtraction is done in whole microseconds and only then scaled: 1,500,000 gives 1.5.
    return static_cast<double>(*micros_ - *earlier.micros_) / 1e6;
}

std::string DateTime::ToString() const {
    if (!micros_) return "never";
    sys_time<microseconds> at{microseconds{*micros_}};
    // Rounds down, not toward zero, so times before 1970 keep a positive time of day: -1
    // microsecond is 1969-12-31 23:59:59.999999.
    sys_days day = floor<days>(at);
    year_month_day date{day};
    hh_mm_ss<microseconds> time{at - day};
    std::string text = fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", static_cast<int>(date.year()),
                                   static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                                   time.hours().count(), time.minutes().count(), time.seconds().count());
    if (time.subseconds().count() != 0) text += fmt::format(".{:06}", time.subseconds().count());
    return text;
}

std::ostream& operator<<(std::ostream& out, const DateTime& time) { return out << time.ToString(); }
