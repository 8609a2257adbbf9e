#pragma once
#include <string_view>

// A scene is named by its file in the scenes folder, never by a path: a letter, digit or '_'
// first, then letters, digits, '_', '-', '.' and spaces, at most kLongestSceneName characters.
bool IsSceneName(std::string_view name);

constexpr size_t kLongestSceneName = 100;
