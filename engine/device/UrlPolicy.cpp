/*
 * Decides whether a link may be opened by screening its characters, splitting off the scheme at
 * the first colon, and then checking what follows the double slash. Nothing is decoded or looked
 * up; a host only has to be non-empty.
 */
#include "engine/device/UrlPolicy.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {
bool IsUriCharacter(unsigned char c) {
    if (c <= 0x20 || c >= 0x7f) return false;  // controls, space, anything not ASCII
    static constexpr std::string_view kExcluded = "\"<>\\^`{|}";
    return kExcluded.find(static_cast<char>(c)) == std::string_view::npos;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// The host of "//authority/...", without user info and port.
std::string_view Host(std::string_view rest) {
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    // A bracketed IPv6 host keeps its inner colons, as in "[::1]:80". Without a closing bracket,
    // npos + 1 wraps to 0 and the host comes out empty, so the link is refused.
    if (!authority.empty() && authority.front() == '[') return authority.substr(0, authority.find(']') + 1);
    return authority.substr(0, authority.find(':'));
}
}  // namespace

bool IsOpenableUrl(std::string_view url) {
    if (url.empty() || !std::all_of(url.begin(), url.end(), [](char c) { return IsUriCharacter(c); })) return false;
    size_t colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    std::string scheme = Lower(url.substr(0, colon));
    std::string_view rest = url.substr(colon + 1);
    if (!rest.starts_with("//")) return false;
    rest.remove_prefix(2);
    if (scheme == "http" || scheme == "https") return !Host(rest).empty();
    if (scheme == "market") return !rest.empty();
    return false;
}
