#pragma once
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

// The one way asset files (scenes, prefabs, animators, catalogues, configuration) are read,
// so that a broken or hostile file gives one clear error instead of a crash.

// The largest asset file read; the level's scene is tens of kilobytes.
inline constexpr std::uintmax_t kMaxAssetFileBytes = 8u << 20;

// The deepest nesting of arrays and objects accepted; the scenes need about ten levels.
// Deeper data would be copied and printed recursively, which could overflow the stack.
inline constexpr int kMaxAssetJsonDepth = 64;

// An asset file that cannot be used; the message starts with the file's label.
class AssetFileError : public std::runtime_error {
public:
    AssetFileError(const std::string& message, bool missing) : std::runtime_error(message), missing_(missing) {}
    // There is no file of that name (each reader says that in its own words).
    bool missing() const { return missing_; }

private:
    bool missing_;
};

// Parses JSON text. A syntax error, a number out of range or nesting deeper than
// kMaxAssetJsonDepth throws AssetFileError "<label>: not valid JSON at <path>: <why>".
nlohmann::json ParseAssetJson(std::string_view text, const std::string& label);
// Reads and parses a whole asset file; throws AssetFileError as above, or when it cannot be read.
nlohmann::json ReadAssetJson(const std::filesystem::path& file, const std::string& label);
// The whole text of an asset file: a regular file (a link to one is fine) of at most
// kMaxAssetFileBytes. Anything else (a directory, a FIFO, a device, a larger file) throws
// AssetFileError without being read, and so does a file that cannot be read.
std::string ReadAssetFile(const std::filesystem::path& file, const std::string& label);
