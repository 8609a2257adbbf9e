#pragma once
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Math.h"

// One step of a scripted play. Its time is `seconds` after the start of the run (`at`),
// after the previous step's time (`after`), or after the next load of `scene` that comes
// once the previous step has run (`after` with `scene`), or after the next log line that
// reads `log` once the previous step has run (`after` with `log`). Steps run in the order
// written, each no earlier than the one before.
struct AutoplayAction {
    enum class Kind { Press, Stick, Look, Hold, Drag, Network, Focus, Quit };
    enum class From { Start, Previous, SceneLoad, LogLine };
    From from = From::Start;
    double seconds = 0;
    std::string scene;    // From::SceneLoad
    std::string line;     // From::LogLine: the whole text of the line
    Kind kind = Kind::Press;
    std::string object;   // press, hold, drag
    Vector2 value;        // stick, look, drag
    float duration = 0;   // "for": stick, look, hold, drag
    std::string network;  // "none" | "carrier" | "local"
    bool focus = true;
};

class AutoplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Autoplay {
public:
    // A run with no set length ends this long after the last step's time...
    static constexpr double kTailSeconds = 5;
    // ...or this long into a wait for a scene that does not load.
    static constexpr double kSceneWaitLimit = 60;
    // No time in a script (or a run's length) goes past this, so each stays exact in microseconds.
    static constexpr double kLongestTime = 1e6;

    // Throws AutoplayError naming the file and the action.
    static Autoplay Load(const std::filesystem::path& file);
    static Autoplay Parse(const std::string& text, const std::string& file);
    // Throws AutoplayError for a step that waits for a scene with no file in `sceneDir`.
    void CheckScenes(const std::filesystem::path& sceneDir) const;

    // The engine has just loaded `name`, `elapsed` seconds into the run.
    void SceneLoaded(const std::string& name, double elapsed);
    // The game has just logged `text`, `elapsed` seconds into the run.
    void LineLogged(const std::string& text, double elapsed);
    // Carries out every step due by `elapsed` seconds, in script order.
    void RunDue(double elapsed);
    // Every step has run and kTailSeconds have passed since the last one's time, or a wait
    // for a scene or a line has lasted kSceneWaitLimit.
    bool Finished(double elapsed) const;
    // Empty when every step has run; else how many are left and what the next awaits.
    std::string Unfinished() const;

    const std::vector<AutoplayAction>& Actions() const { return actions_; }

private:
    // The next step's time; none while it waits for its scene or line.
    std::optional<double> NextTime() const;

    std::string file_;
    std::vector<AutoplayAction> actions_;
    size_t next_ = 0;
    double previousTime_ = 0;  // the time of the step that ran last; 0 before the first
    std::optional<double> anchoredAt_;  // when the next step's scene loaded or line came, once it has
};
