/*
 * Takes a log file through opening, two writes and closing, with paths that fail at different
 * stages. A path that cannot be opened throws LogFileError from the constructor, while a full
 * device opens and has its failure returned as text by Close.
 */
#include "app/LogFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "tests/support/EngineFixture.h"

TEST(LogFile, AFileThatCannotBeWrittenFailsAtOpenOrAtClose) {
    const std::filesystem::path dir = ScratchDirectory("logs");
    struct Case {
        const char* what;
        std::filesystem::path path;
        const char* openError;   // nullptr: opens
        const char* closeError;  // nullptr: every line reached the file
    };
    const Case cases[] = {
        {"a folder", dir, "cannot write the log file", nullptr},
        {"a missing folder", dir / "none" / "log.txt", "cannot write the log file", nullptr},
        {"a full disk", "/dev/full", nullptr, "writing the log file '/dev/full' failed (No space left on device)"},
        {"a plain file", dir / "log.txt", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // Systems without a writable /dev/full skip this row.
        if (c.path == "/dev/full" && access("/dev/full", W_OK) != 0) continue;
        std::optional<LogFile> log;
        try {
            log.emplace(c.path);
            EXPECT_EQ(c.openError, nullptr) << c.what << ": opened";
        } catch (const LogFileError& e) {
            ASSERT_NE(c.openError, nullptr) << c.what << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.openError), std::string::npos) << e.what();
            // log is still empty after a failed open, so the writes below must not be reached.
            continue;
        }
        log->Write("first");
        log->Write("second");
        EXPECT_EQ(log->Close(), c.closeError ? c.closeError : "") << c.what;
    }
    // The logs are closed and destroyed by now; Write has ended each line with a newline.
    std::ifstream in(dir / "log.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "first\nsecond\n");
}
