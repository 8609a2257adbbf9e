/*
 * Writes log lines through stdio and remembers the first error, after which Write drops further
 * lines. Close reports that error; the destructor closes silently a file that Close has not.
 */
#include "app/LogFile.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>

#include "engine/Debug.h"

LogFile::LogFile(const std::filesystem::path& path) : path_(path) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_)
        throw LogFileError(
            fmt::format("cannot write the log file '{}' ({})", Debug::Escape(path.string()), std::strerror(errno)));
}

LogFile::~LogFile() {
    if (file_) std::fclose(file_);
}

void LogFile::Write(std::string_view line) {
    if (!file_ || error_) return;
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fputc('\n', file_) == EOF)
        error_ = errno;
}

std::string LogFile::Close() {
    if (file_) {
        // Lines may still sit in stdio's buffer, so a full disk can first show up here or in
        // fclose.
        if (std::fflush(file_) != 0 && !error_) error_ = errno;
        if (std::fclose(file_) != 0 && !error_) error_ = errno;
        file_ = nullptr;
    }
    if (!error_) return "";
    return fmt::format("writing the log file '{}' failed ({})", Debug::Escape(path_.string()), std::strerror(error_));
}
