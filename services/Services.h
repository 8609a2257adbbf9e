#pragma once
#include "services/SimulationSettings.h"

// The outside-service stand-ins as a whole. Every new engine starts them afresh in script
// mode (tests answer each request); the game switches them to the simulated network.
class Services {
public:
    Services() = delete;

    // Requests are answered by the simulated network, on real (unscaled) time, with random
    // draws seeded from the engine's seed. Analytics and attribution calls are then also
    // appended as JSON lines to the data directory.
    static void Simulate(const SimulationSettings& settings);
    static bool IsSimulated();
    static const SimulationSettings& Settings();

    // Back to script mode with every notification, record and pending request cleared.
    static void Reset();

    // Both ad networks together, for the game's summary.
    static int AdsRequested();
    static int AdsShown();
};
