/*
 * Puts a different kind of file at one path per case and checks that ReadAssetFile either returns
 * its text or throws an AssetFileError with the right reason. Links are judged by their target, so
 * one to a regular file is read and one to a device is refused.
 */
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "engine/AssetFile.h"
#include "tests/support/EngineFixture.h"

using ::testing::HasSubstr;

TEST(AssetFile, OnlyARegularFileOfBoundedSizeIsRead) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        const char* error;  // nullptr: read
    };
    const std::filesystem::path dir = ScratchDirectory("files");
    std::ofstream(dir / "good.json") << "{}";
    // A plain open of the FIFO for reading would wait for a writer, and the device never ends, so
    // both must be refused before reading. One byte over the limit is the smallest size refused.
    const Case cases[] = {
        {"a regular file", [](const auto& f) { std::ofstream(f) << "{}"; }, nullptr},
        {"a link to a regular file", [&](const auto& f) { std::filesystem::create_symlink(dir / "good.json", f); }, nullptr},
        {"a directory", [](const auto& f) { std::filesystem::create_directory(f); }, "not a regular file but a directory"},
        {"a FIFO", [](const auto& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, "not a regular file but a FIFO"},
        {"a link to an endless device", [](const auto& f) { std::filesystem::create_symlink("/dev/zero", f); },
         "not a regular file but a device"},
        {"a file past the limit", [](const auto& f) { std::ofstream(f) << std::string(kMaxAssetFileBytes + 1, ' '); },
         "larger than the 8 MiB an asset file may hold"},
        {"a missing file", [](const auto&) {}, "cannot be read (No such file or directory)"},
    };
    for (const Case& c : cases) {
        std::filesystem::path file = dir / "asset.json";
        // Removes a link itself and not its target, so good.json survives for later cases.
        std::filesystem::remove_all(file);
        c.make(file);
        try {
            std::string text = ReadAssetFile(file, "scenes/Level.json");
            EXPECT_EQ(c.error, nullptr) << c.what;
            EXPECT_EQ(text, "{}") << c.what;
        } catch (const AssetFileError& e) {
            ASSERT_NE(c.error, nullptr) << c.what << ": " << e.what();
            // The message names the asset by the label passed in, not by its path on disk.
            EXPECT_THAT(e.what(), HasSubstr(std::string("scenes/Level.json: ") + c.error)) << c.what;
            EXPECT_EQ(e.missing(), c.what == std::string("a missing file")) << c.what;
        }
    }
}
