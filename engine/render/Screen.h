#pragma once

// The device screen's settings as the game sets them.
class Screen {
public:
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;
    // Seconds of inactivity before the screen dims, or one of the two values above.
    static inline int sleepTimeout = kSystemSetting;
};
