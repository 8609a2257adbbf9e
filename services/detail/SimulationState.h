#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "services/SimulationSettings.h"

namespace detail {

struct SimulationState {
    bool simulated = false;
    SimulationSettings settings;
    std::map<std::pair<int64_t, uint64_t>, std::function<void()>> timers;
    uint64_t nextTimer = 0;
    uint64_t random = 0;
    std::set<std::string> failedFiles;
    int adsOnScreen = 0;
    bool focusTaken = false;
};

SimulationState& Sim();

bool Simulated();
const SimulationSettings& Simulation();
// Runs `action` on the main thread at the first frame whose real time reaches now + seconds.
void After(double seconds, std::function<void()> action);
// A draw in [0, 1) from the services' own random stream (the game's stays untouched).
double Draw();
bool Online();
// Around a simulated full-screen ad: the app loses focus, and gets it back when the last ad
// closes (only if it had it before).
void AdTakesFocus();
void AdGivesFocusBack();
// Analytics and attribution lines go to these files in the data directory (game only).
bool WritesServiceLogs();
void AppendLine(const char* file, const std::string& line);

}  // namespace detail
