#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The debug log. Lines are kept in order for tests and handed to a sink (the game prints them).
class Debug {
public:
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);

    // Captured lines, oldest first. Capture is on until switched off.
    static std::vector<LogLine> Lines();
    static bool Contains(std::string_view text);   // any captured line containing `text`
    static void ClearCapture();
    static void SetCapture(bool on);
    static void SetSink(std::function<void(const LogLine&)> sink);

    // "Warning: ..." / "Error: ..." / plain text, as the game prints a line: on one line,
    // with its control characters escaped.
    static std::string Format(const LogLine& line);
    // Text from outside (names, file contents, paths) made safe to print: control
    // characters become \n, \r, \t or \xNN, so it can neither start a line nor steer a terminal.
    static std::string Escape(std::string_view text);
};
