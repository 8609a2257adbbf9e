/*
 * Supplies what the simulated networks share: a timer queue, a random stream, focus handling
 * around ads and log files, all kept in one SimulationState. After only queues an action;
 * ServicesSystem runs the due ones at the start of a frame.
 */
#include "services/detail/SimulationState.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Time.h"

namespace detail {
SimulationState& Sim() {
    static SimulationState state;
    return state;
}

bool Simulated() { return Sim().simulated; }
const SimulationSettings& Simulation() { return Sim().settings; }

void After(double seconds, std::function<void()> action) {
    // A negative delay counts as zero. The running number in the key keeps actions due at the same
    // microsecond apart and in the order they were scheduled.
    int64_t due = Time::unscaledTimeMicros + Time::ToMicros(std::max(0.0, seconds));
    Sim().timers.emplace(std::make_pair(due, Sim().nextTimer++), std::move(action));
}

double Draw() {
    // splitmix64: the same stream on every machine for the same seed
    uint64_t z = (Sim().random += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // Keeps the top 53 bits, as many as a double holds exactly, so the largest result is 1 - 2^-53
    // and never rounds up to 1.
    return static_cast<double>(z >> 11) * 0x1.0p-53;
}

bool Online() { return Application::internetReachability != NetworkReachability::NotReachable; }

void AdTakesFocus() {
    SimulationState& s = Sim();
    Engine* engine = Engine::Current();
    // The count rises even when the focus is left alone, so each call needs its own
    // AdGivesFocusBack. With two ads open, the first close lowers it from 2 to 1 and the focus
    // stays away.
    if (s.adsOnScreen++ > 0 || !s.settings.fullScreenAdsTakeFocus || !engine || !Application::isFocused) return;
    s.focusTaken = true;
    engine->SetFocus(false);
}

void AdGivesFocusBack() {
    SimulationState& s = Sim();
    // The zero test comes before the decrement, so a surplus call cannot push the count below
    // zero.
    if (s.adsOnScreen == 0 || --s.adsOnScreen > 0 || !s.focusTaken) return;
    s.focusTaken = false;
    if (Engine* engine = Engine::Current()) engine->SetFocus(true);
}

bool WritesServiceLogs() {
    Engine* engine = Engine::Current();
    return Sim().simulated && engine && !engine->DataDirectory().empty();
}

void AppendLine(const char* file, const std::string& line) {
    if (!WritesServiceLogs()) return;
    std::filesystem::path path = Engine::Get().DataDirectory() / file;
    std::error_code ignored;
    // A failure here shows up as a failed write below, where it is reported.
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream out(path, std::ios::app);
    out << line << '\n';
    out.flush();
    // insert reports true only for a path not yet in the set, so a file that keeps failing logs
    // one error until a reset.
    if (!out && Sim().failedFiles.insert(path.string()).second)
        Debug::LogError(fmt::format("Services: cannot append to '{}'", path.string()));
}
}  // namespace detail
