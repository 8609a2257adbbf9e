#pragma once
#include <chrono>
#include <compare>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

// A date and time on the device's calendar (UTC or local, as it was taken), in whole
// microseconds since 1970-01-01 00:00:00, or never: the empty value, earlier than any date.
class DateTime {
public:
    DateTime() = default;  // never
    static DateTime Never() { return {}; }
    static DateTime FromMicros(int64_t sinceEpoch);
    // Throws std::invalid_argument for a date or time that does not exist.
    static DateTime Civil(int year, unsigned month, unsigned day, unsigned hour = 0, unsigned minute = 0,
                          unsigned second = 0);

    bool IsNever() const { return !micros_.has_value(); }
    // Throws std::logic_error for never.
    int64_t MicrosSinceEpoch() const;

    // Never stays never.
    DateTime operator+(std::chrono::microseconds span) const;
    DateTime operator-(std::chrono::microseconds span) const { return *this + -span; }
    // Seconds from `earlier` to this. Never lies before every date: the time since never is
    // +infinity, from never to a date -infinity, from never to never 0.
    double SecondsSince(const DateTime& earlier) const;

    friend std::strong_ordering operator<=>(const DateTime&, const DateTime&) = default;
    friend bool operator==(const DateTime&, const DateTime&) = default;

    // "2024-06-01 09:00:00", with ".ffffff" when there are microseconds; "never".
    std::string ToString() const;

private:
    std::optional<int64_t> micros_;
};

std::ostream& operator<<(std::ostream& out, const DateTime& time);
