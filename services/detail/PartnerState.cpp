/*
 * Holds the partner network's single state and decides whether a callback runs at once or goes
 * through the main-thread queue.
 */
#include "services/detail/PartnerState.h"

#include <thread>

#include "engine/MainThread.h"
#include "services/detail/SimulationState.h"

namespace detail {
PartnerState& PartnerNetwork() {
    static PartnerState state;
    return state;
}

void ResetPartner() { PartnerNetwork() = {}; }

void Deliver(CallbackThread thread, std::function<void()> task) {
    if (thread == CallbackThread::Main) {
        task();
    } else if (Simulated()) {
        MainThread::Post(std::move(task));
    } else {
        // `task` can be captured by reference because join waits for the thread before this scope
        // ends.
        std::thread sdkThread([&task] { MainThread::Post(std::move(task)); });
        sdkThread.join();
    }
}
}  // namespace detail
