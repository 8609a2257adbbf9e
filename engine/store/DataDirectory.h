#pragma once
#include <filesystem>
#include <string>

// Where the game keeps its files, first found wins: the `--data-dir` option, $GAME_DATA_DIR,
// $XDG_DATA_HOME/actionlevel, $HOME/.local/share/actionlevel, ./actionlevel-data.
// Empty values count as unset; so does a relative $XDG_DATA_HOME, as the XDG rules ask.
std::filesystem::path ResolveDataDirectory(const std::string& fromOption);

// The key/value store's file inside a data directory.
std::filesystem::path StoreFile(const std::filesystem::path& dataDir);
