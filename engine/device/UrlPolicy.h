#pragma once
#include <string_view>

// True for a link the device may open: non-empty, absolute, with the scheme http or https
// and a host, or the store scheme `market://` with something after it; only characters a
// URI may hold (no spaces, controls, quotes, angle brackets, backslash, `^`, backquote,
// braces or `|`). Schemes match in any case.
bool IsOpenableUrl(std::string_view url);
