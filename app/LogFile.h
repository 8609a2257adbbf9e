#pragma once
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

class LogFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The --log file. A file that cannot be opened fails at once; a write that fails later (a
// full disk, say) is kept and reported by Close, so a lost log never passes for a written one.
class LogFile {
public:
    // Throws LogFileError naming the file and why.
    explicit LogFile(const std::filesystem::path& path);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    void Write(std::string_view line);  // one line; its newline is added
    // Flushes and closes. Empty when every line reached the file; else what went wrong.
    std::string Close();

private:
    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    int error_ = 0;  // errno of the first failed write
};
