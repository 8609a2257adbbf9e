/*
 * Ends pending cloud initializations and configuration fetches. An initialization is a shared task
 * whose flags are set for its holder to read, whereas a fetch is only a count, and its answer is
 * broadcast through FetchCompleted. Successful and failed fetches meet in AnswerFetch, which
 * stores the configuration before it notifies.
 */
#include "services/RemoteConfigScript.h"

#include <fmt/format.h>

#include "engine/Debug.h"
#include "services/RemoteConfigService.h"
#include "services/detail/CloudState.h"

namespace {
std::shared_ptr<ServiceTask> NextInitialization() {
    auto& pending = detail::Cloud().initializations;
    if (pending.empty()) return nullptr;
    std::shared_ptr<ServiceTask> task = pending.front();
    pending.pop_front();
    return task;
}
}  // namespace

bool RemoteConfigScript::CompleteInitialization() {
    std::shared_ptr<ServiceTask> task = NextInitialization();
    if (!task) return false;
    detail::Cloud().initialized = true;
    task->completed_ = true;
    return true;
}

bool RemoteConfigScript::FailInitialization(const std::string& message) {
    std::shared_ptr<ServiceTask> task = NextInitialization();
    if (!task) return false;
    // A failed task counts as completed too, so its holder must look at the fault flag to tell
    // failure from success.
    task->completed_ = true;
    task->faulted_ = true;
    task->error_ = message;
    return true;
}

int RemoteConfigScript::PendingInitializations() { return static_cast<int>(detail::Cloud().initializations.size()); }

bool RemoteConfigScript::CompleteFetch(ConfigOrigin origin, const nlohmann::json& values) {
    return AnswerFetch(ConfigResponse{origin, ConfigRequestStatus::Success}, values);
}

bool RemoteConfigScript::FailFetch(const std::string& message, const std::optional<nlohmann::json>& cached) {
    // AnswerFetch makes the same check, but by then the error line would already be logged for a
    // fetch that does not exist.
    if (detail::Cloud().pendingFetches == 0) return false;
    Debug::LogError(fmt::format("Remote configuration: the fetch request failed: {}", message));
    // Presence decides the origin, not content: an empty cached object still reports Cached.
    return AnswerFetch(
        ConfigResponse{cached ? ConfigOrigin::Cached : ConfigOrigin::Default, ConfigRequestStatus::Failed},
        cached.value_or(nlohmann::json::object()));
}

bool RemoteConfigScript::AnswerFetch(const ConfigResponse& response, const nlohmann::json& values) {
    if (detail::Cloud().pendingFetches == 0) return false;
    // The count and the configuration are updated before the handlers run, so a handler reads the
    // new values from AppConfig() and may start another fetch, which waits for its own answer. The
    // new values replace the old set whole; keys are not merged.
    --detail::Cloud().pendingFetches;
    detail::Cloud().appConfig = RuntimeConfig(values, response.requestOrigin);
    RemoteConfigService::FetchCompleted.Invoke(response);
    return true;
}

int RemoteConfigScript::PendingFetches() { return detail::Cloud().pendingFetches; }

void RemoteConfigScript::FailSubscriptions(std::optional<std::string> message) {
    // Read only when a handler is being added, so existing subscribers still hear FetchCompleted.
    detail::Cloud().subscriptionError = std::move(message);
}
