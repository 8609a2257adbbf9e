/*
 * Keeps one process-wide log: Log, LogWarning and LogError go through Write, which stores the line
 * while capture is on and passes it to the sink, if one is set. One mutex guards the lines, the
 * capture flag and the sink, so threads may log at the same time. Format and Escape touch none of
 * that state.
 */
#include "engine/Debug.h"

#include <fmt/format.h>

#include <mutex>

namespace {
struct LogState {
    std::mutex mutex;
    std::vector<LogLine> lines;
    bool capture = true;
    std::function<void(const LogLine&)> sink;
};

LogState& State() {
    static LogState state;
    return state;
}

void Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    LogLine line{level, std::string(text)};
    std::function<void(const LogLine&)> sink;
    {
        std::lock_guard lock(s.mutex);
        // Copied under the lock but called after it is released: the mutex is not recursive, so a
        // sink that calls Debug would otherwise deadlock.
        sink = s.sink;
        if (s.capture) s.lines.push_back(line);
    }
    if (sink) sink(line);
}
}  // namespace

void Debug::Log(std::string_view text) { Write(LogLevel::Info, text); }
void Debug::LogWarning(std::string_view text) { Write(LogLevel::Warning, text); }
void Debug::LogError(std::string_view text) { Write(LogLevel::Error, text); }

std::vector<LogLine> Debug::Lines() {
    std::lock_guard lock(State().mutex);
    // The copy is made before the lock is released.
    return State().lines;
}

bool Debug::Contains(std::string_view text) {
    std::lock_guard lock(State().mutex);
    for (const LogLine& l : State().lines)
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

void Debug::ClearCapture() {
    std::lock_guard lock(State().mutex);
    State().lines.clear();
}

void Debug::SetCapture(bool on) {
    std::lock_guard lock(State().mutex);
    State().capture = on;
    if (!on) State().lines.clear();
}

void Debug::SetSink(std::function<void(const LogLine&)> sink) {
    std::lock_guard lock(State().mutex);
    State().sink = std::move(sink);
}

std::string Debug::Format(const LogLine& line) {
    switch (line.level) {
        case LogLevel::Warning: return "Warning: " + Escape(line.text);
        case LogLevel::Error: return "Error: " + Escape(line.text);
        case LogLevel::Info: break;
    }
    return Escape(line.text);
}

std::string Debug::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // A char may be signed, which would make UTF-8 bytes such as 0xC3 negative and fail the
        // test below; as unsigned they pass unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f)
            out += c;
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else
            out += fmt::format("\\x{:02x}", byte);
    }
    return out;
}
