// What the ad stand-ins cost the frame: dispatching a notification, one scripted
// interstitial from load to dismissal, a frame of the simulated network, and the
// remote-configuration reads of one fetch.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "services/Mediation.h"
#include "services/MediationScript.h"
#include "services/RuntimeConfig.h"
#include "services/Services.h"

namespace {
// Measures one Invoke with the given number of handlers subscribed; counting handlers as items
// makes the reported rate one of handler calls, comparable between 1, 8 and 64.
void NotificationInvoke(benchmark::State& state) {
    Notification<std::string, MediationAdInfo> n("Bench", "Event");
    int64_t heard = 0;
    for (int64_t i = 0; i < state.range(0); ++i) n.Add([&heard](std::string, MediationAdInfo) { ++heard; });
    // Sixteen characters are one more than libstdc++ stores inside the string object, so with that
    // library each copy made for a by-value parameter allocates.
    const std::string unit = "0123456789abcdef";
    const MediationAdInfo info{unit, "INTER", "SimExchange", {}, 0.01};
    for (auto _ : state) n.Invoke(unit, info);
    benchmark::DoNotOptimize(heard);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(NotificationInvoke)->Arg(1)->Arg(8)->Arg(64);

// The script answers each request by hand: Load follows LoadInterstitial, then Display and Dismiss
// follow ShowInterstitial. No frame is stepped in the loop, so only these calls are timed.
void ScriptedInterstitialCycle(benchmark::State& state) {
    Debug::SetCapture(false);
    Engine engine;
    int hidden = 0;
    Mediation::Interstitial.OnAdHiddenEvent.Add([&hidden](std::string, MediationAdInfo) { ++hidden; });
    for (auto _ : state) {
        Mediation::LoadInterstitial("inter");
        MediationScript::Load("inter");
        Mediation::ShowInterstitial("inter");
        MediationScript::Display("inter");
        MediationScript::Dismiss("inter");
    }
    benchmark::DoNotOptimize(hidden);
}
BENCHMARK(ScriptedInterstitialCycle);

// Every frame a simulated interstitial loads, shows and closes (no latency): the worst case.
void SimulatedNetworkFrame(benchmark::State& state) {
    Debug::SetCapture(false);
    Engine engine;
    SimulationSettings settings;
    settings.mediation.loadSeconds = 0;
    settings.mediation.adSeconds = 0;
    // Every load is filled, so a failed one can't break the chain of handlers below.
    settings.mediation.fillRate = 1;
    Services::Simulate(settings);
    // Loaded leads to show, and hidden leads to the next load, so the two handlers keep the cycle
    // going.
    Mediation::Interstitial.OnAdLoadedEvent.Add([](std::string id, MediationAdInfo) { Mediation::ShowInterstitial(id); });
    Mediation::Interstitial.OnAdHiddenEvent.Add([](std::string id, MediationAdInfo) { Mediation::LoadInterstitial(id); });
    // Starts the cycle; after this the timed loop only steps frames.
    Mediation::LoadInterstitial("inter");
    for (auto _ : state) engine.Step(1.0 / 64);
    state.counters["shown"] = Mediation::ShowCount();
}
BENCHMARK(SimulatedNetworkFrame);

// The configuration is built once outside the loop, so only reads are timed.
void RemoteConfigReads(benchmark::State& state) {
    nlohmann::json values = nlohmann::json::object();
    for (int i = 0; i < 23; ++i) values["flag" + std::to_string(i)] = i % 2 == 0;
    values["AdsBrakeTime"] = 40;
    values["moregamelink"] = "https://example.com/more";
    values["privacylink"] = "https://example.com/privacy";
    RuntimeConfig config(values, ConfigOrigin::Remote);
    for (auto _ : state) {
        int on = 0;
        // The key is put together inside the loop, so building the string counts with the lookup.
        // Even flags are true, which makes `on` 12 after the 23 reads.
        for (int i = 0; i < 23; ++i) on += config.GetBool("flag" + std::to_string(i));
        // "someKey" is not among the values, so that read covers the fallback to "d".
        benchmark::DoNotOptimize(on + config.GetInt("AdsBrakeTime") + config.GetString("moregamelink").size() +
                                 config.GetString("privacylink").size() + config.GetString("someKey", "d").size());
    }
}
BENCHMARK(RemoteConfigReads);
}  // namespace

BENCHMARK_MAIN();
