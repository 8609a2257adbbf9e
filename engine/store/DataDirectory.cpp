/*
 * Picks the data directory by trying sources in order, and only builds paths: no folder is created
 * or checked here.
 */
#include "engine/store/DataDirectory.h"

#include <cstdlib>

namespace {
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    // A std::string must not be built from null, so an unset variable becomes empty.
    return value ? value : "";
}
}  // namespace

std::filesystem::path ResolveDataDirectory(const std::string& fromOption) {
    if (!fromOption.empty()) return fromOption;
    if (std::string dir = Environment("GAME_DATA_DIR"); !dir.empty()) return dir;
    // An empty path is not absolute, so this one test also skips an unset variable.
    if (std::filesystem::path xdg = Environment("XDG_DATA_HOME"); xdg.is_absolute()) return xdg / "actionlevel";
    if (std::string home = Environment("HOME"); !home.empty())
        return std::filesystem::path(home) / ".local" / "share" / "actionlevel";
    return std::filesystem::path(".") / "actionlevel-data";
}

std::filesystem::path StoreFile(const std::filesystem::path& dataDir) { return dataDir / "prefs.db"; }
