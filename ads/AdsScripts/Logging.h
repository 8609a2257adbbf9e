#pragma once
#include <string_view>

// A debug-log helper nothing calls.
class Logging {
public:
    Logging() = delete;

    static void Log(std::string_view message);
};
