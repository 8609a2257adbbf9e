#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "engine/Math.h"

// A scripted play: actions at seconds of real time since the start.
struct AutoplayAction {
    enum class Kind { Press, Stick, Look, Hold, Drag, Network, Focus, Quit };
    double at = 0;
    Kind kind = Kind::Press;
    std::string object;  // press, hold, drag
    Vector2 value;       // stick, look, drag
    float seconds = 0;   // stick, look, hold, drag
    std::string network;  // "none" | "carrier" | "local"
    bool focus = true;
};

class AutoplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Autoplay {
public:
    // Throws AutoplayError naming the file and the action.
    static Autoplay Load(const std::filesystem::path& file);
    static Autoplay Parse(const std::string& text, const std::string& file);

    // Carries out every action due by `elapsed` seconds, in script order.
    void RunDue(double elapsed);
    double LastActionTime() const { return actions_.empty() ? 0 : actions_.back().at; }
    const std::vector<AutoplayAction>& Actions() const { return actions_; }

private:
    std::vector<AutoplayAction> actions_;  // sorted by time, stable
    size_t next_ = 0;
};
