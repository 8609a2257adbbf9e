#include "services/Services.h"

#include <fmt/format.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/EngineSystem.h"
#include "engine/Guard.h"
#include "engine/Time.h"
#include "services/Analytics.h"
#include "services/Attribution.h"
#include "services/Mediation.h"
#include "services/Partner.h"
#include "services/detail/MediationState.h"
#include "services/detail/Simulation.h"

namespace {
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
SimulationState& Sim() {
    static SimulationState state;
    return state;
}

// Starts every engine with fresh stand-ins and moves the simulated network's clock.
class ServicesSystem : public EngineSystem {
public:
    ServicesSystem() { Services::Reset(); }
    ~ServicesSystem() override { Services::Reset(); }
    // First in the frame, so a due answer is seen by this frame's Update. Answers scheduled
    // while these run wait for the next frame: a chain of zero delays cannot stall a frame.
    void FrameStart() override {
        auto& timers = Sim().timers;
        std::vector<std::function<void()>> due;
        while (!timers.empty() && timers.begin()->first.first <= Time::unscaledTimeMicros)
            due.push_back(std::move(timers.extract(timers.begin()).mapped()));
        for (auto& action : due) Guarded("Services", "simulated network", action);
    }
};
REGISTER_ENGINE_SYSTEM(ServicesSystem, SystemSlot::Services);
}  // namespace

namespace detail {
bool Simulated() { return Sim().simulated; }
const SimulationSettings& Simulation() { return Sim().settings; }

void After(double seconds, std::function<void()> action) {
    int64_t due = Time::unscaledTimeMicros + Time::ToMicros(std::max(0.0, seconds));
    Sim().timers.emplace(std::make_pair(due, Sim().nextTimer++), std::move(action));
}

double Draw() {
    // splitmix64: the same stream on every machine for the same seed
    uint64_t z = (Sim().random += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * 0x1.0p-53;
}

bool Online() { return Application::internetReachability != NetworkReachability::NotReachable; }

void AdTakesFocus() {
    SimulationState& s = Sim();
    Engine* engine = Engine::Current();
    if (s.adsOnScreen++ > 0 || !s.settings.fullScreenAdsTakeFocus || !engine || !Application::isFocused) return;
    s.focusTaken = true;
    engine->SetFocus(false);
}

void AdGivesFocusBack() {
    SimulationState& s = Sim();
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
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream out(path, std::ios::app);
    out << line << '\n';
    out.flush();
    if (!out && Sim().failedFiles.insert(path.string()).second)
        Debug::LogError(fmt::format("Services: cannot append to '{}'", path.string()));
}
}  // namespace detail

void Services::Simulate(const SimulationSettings& settings) {
    SimulationState& s = Sim();
    s.simulated = true;
    s.settings = settings;
    Engine* engine = Engine::Current();
    s.random = (engine ? engine->Seed() : 0) ^ 0x5EEDF00DCAFEull;
}

bool Services::IsSimulated() { return Sim().simulated; }
const SimulationSettings& Services::Settings() { return Sim().settings; }

void Services::Reset() {
    SimulationState& s = Sim();
    s.simulated = false;
    s.settings = {};
    s.timers.clear();
    s.nextTimer = 0;
    s.random = 0;
    s.failedFiles.clear();
    s.adsOnScreen = 0;
    s.focusTaken = false;
    detail::ResetMediation();
    detail::ResetPartner();
    detail::ResetCloud();
    Analytics::Clear();
    Attribution::Clear();
}

int Services::AdsRequested() { return Mediation::RequestCount() + Partner::RequestCount(); }
int Services::AdsShown() { return Mediation::ShowCount() + Partner::ShowCount(); }
