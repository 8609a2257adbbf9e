/*
 * Accepts or refuses a scene name by length and characters; separators such as '/' and a leading
 * '.' or space are refused.
 */
#include "engine/SceneName.h"

namespace {
bool IsWordCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
}  // namespace

bool IsSceneName(std::string_view name) {
    if (name.empty() || name.size() > kLongestSceneName || !IsWordCharacter(name.front())) return false;
    for (char c : name)
        if (!IsWordCharacter(c) && c != '-' && c != '.' && c != ' ') return false;
    return true;
}
