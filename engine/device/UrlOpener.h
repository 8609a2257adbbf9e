#pragma once
#include <string>
#include <vector>

// What Application::OpenURL handed to the device, oldest first, for tests and the summary.
class UrlOpener {
public:
    static const std::vector<std::string>& Opened();
    static void Clear();
    static void Open(const std::string& url);
};
