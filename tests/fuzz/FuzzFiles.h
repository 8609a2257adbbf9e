#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/Debug.h"

// What every target shares: a quiet log (nothing kept, nothing printed) and a scratch folder
// of its own, where an input goes in as the file the reader under test opens.
inline std::filesystem::path FuzzScratch(const std::string& name) {
    Debug::SetCapture(false);
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("game-fuzz-" + name);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir);
    return dir;
}

inline void WriteInput(const std::filesystem::path& file, const uint8_t* data, size_t size) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
}

inline std::string InputText(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}
