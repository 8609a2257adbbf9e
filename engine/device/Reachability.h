#pragma once
#include <optional>
#include <string_view>

#include "engine/Application.h"

// "none", "carrier" or "local", as scripts and options name the network; nullopt otherwise.
std::optional<NetworkReachability> ParseReachability(std::string_view name);
