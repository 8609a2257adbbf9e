#include "services/Services.h"

#include <functional>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/EngineSystem.h"
#include "engine/Guard.h"
#include "engine/Time.h"
#include "services/Analytics.h"
#include "services/Attribution.h"
#include "services/Mediation.h"
#include "services/Partner.h"
#include "services/detail/CloudState.h"
#include "services/detail/MediationState.h"
#include "services/detail/PartnerState.h"
#include "services/detail/SimulationState.h"
#include "services/simulation/MediationSimulation.h"
#include "services/simulation/RemoteConfigSimulation.h"

namespace {
using detail::Sim;
using detail::SimulationState;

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

void Services::Simulate(const SimulationSettings& settings) {
    SimulationState& s = Sim();
    s.simulated = true;
    s.settings = settings;
    Engine* engine = Engine::Current();
    s.random = (engine ? engine->Seed() : 0) ^ 0x5EEDF00DCAFEull;
    detail::Med().paysShownView = detail::PayShownView;
    detail::SimulateSubscriptions();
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
