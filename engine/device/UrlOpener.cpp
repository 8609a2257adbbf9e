#include "engine/device/UrlOpener.h"

#include <fmt/format.h>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/device/UrlPolicy.h"

namespace {
std::vector<std::string>& Entries() {
    static std::vector<std::string> entries;
    return entries;
}

// A refused link may hold anything; the log line stays one readable line.
std::string Printable(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (c < 0x20 || c == 0x7f)
            out += fmt::format("\\x{:02x}", c);
        else
            out += static_cast<char>(c);
    }
    return out;
}
}  // namespace

const std::vector<std::string>& UrlOpener::Opened() { return Entries(); }

void UrlOpener::Clear() { Entries().clear(); }

// Recorded only: a link is never handed to a shell or any other program.
void UrlOpener::Open(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Debug::LogWarning(fmt::format("OpenURL: '{}' is not an absolute http, https or store link; ignored", Printable(url)));
        return;
    }
    Entries().push_back(url);
    Debug::Log(fmt::format("OpenURL: {}", url));
}

void Application::OpenURL(const std::string& url) { UrlOpener::Open(url); }
