#pragma once
#include <filesystem>
#include <stdexcept>

class KeyValueStore;

class SaveTraceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The --save-trace file, a test aid for the kill tests: one JSON line as each Save starts
// writing ({"save": "writing", "frame": F, "clear": B, "set": {KEY: [KIND, VALUE]},
// "delete": [KEY]}) and one once it is in the file ({"save": "written", "frame": F}). Each
// line is one write(2) with no buffer of ours, so a killed game leaves every line it wrote.
class SaveTrace {
public:
    // Throws SaveTraceError naming the file and why.
    explicit SaveTrace(const std::filesystem::path& path);
    ~SaveTrace();
    SaveTrace(const SaveTrace&) = delete;
    SaveTrace& operator=(const SaveTrace&) = delete;

    void Watch(KeyValueStore& store);  // the trace must outlive the store's saves

private:
    int fd_ = -1;
};
