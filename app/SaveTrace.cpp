/*
 * Records a store's saves as JSON lines in a file opened afresh for the run. Watch registers a
 * callback with the store; for each save phase it has Line build the JSON object and hands the
 * text to the system in one write.
 */
#include "app/SaveTrace.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Time.h"
#include "engine/store/KeyValueStore.h"

namespace {
// Indexed by the value variant's index(), so the order must match its alternatives.
constexpr const char* kKinds[] = {"int", "float", "string"};

nlohmann::json Line(SavePhase phase, const StoreWrites& writes) {
    nlohmann::json line = {{"save", phase == SavePhase::Writing ? "writing" : "written"},
                           {"frame", Time::frameCount}};
    if (phase == SavePhase::Written) return line;
    nlohmann::json set = nlohmann::json::object(), deleted = nlohmann::json::array();
    for (const auto& [key, value] : writes.changes) {
        // A change without a value is a deletion; one with a value is stored as a pair such as
        // ["int", 5].
        if (!value) {
            deleted.push_back(key);
            continue;
        }
        std::visit([&, &k = key, kind = kKinds[value->index()]](const auto& v) { set[k] = {kind, v}; }, *value);
    }
    line["clear"] = writes.clearAll;
    line["set"] = std::move(set);
    line["delete"] = std::move(deleted);
    return line;
}
}  // namespace

SaveTrace::SaveTrace(const std::filesystem::path& path) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0) throw SaveTraceError(fmt::format("cannot write the save trace '{}' ({})", path.string(), std::strerror(errno)));
}

SaveTrace::~SaveTrace() {
    if (fd_ >= 0) ::close(fd_);
}

void SaveTrace::Watch(KeyValueStore& store) {
    // Copies the descriptor rather than the object, so it stays usable just until the destructor
    // closes it. The replace handler keeps dump from throwing on text that is not valid UTF-8.
    store.WatchSaves([fd = fd_](SavePhase phase, const StoreWrites& writes) {
        const std::string text =
            Line(phase, writes).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        // A short write on a regular file means a full disk; the harness then sees a cut line.
        [[maybe_unused]] ssize_t written = ::write(fd, text.data(), text.size());
    });
}
