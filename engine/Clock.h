#pragma once
#include <chrono>
#include <cstdint>

// Where real time comes from; tests and the game step a manual one.
class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t NowMicros() = 0;
};

class ManualClock : public Clock {
public:
    int64_t NowMicros() override { return now_; }
    void Advance(int64_t micros) { now_ += micros; }

private:
    int64_t now_ = 0;
};

class SystemClock : public Clock {
public:
    int64_t NowMicros() override {
        using namespace std::chrono;
        return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
    }
};
