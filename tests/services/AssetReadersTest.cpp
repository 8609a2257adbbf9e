/*
 * Crosses six readers of JSON assets with four files that none of them can accept, and expects
 * every pairing to end in an error made of the reader's label followed by the file's fault. Each
 * reader is wrapped as a function returning its error text, taken from the log for scenes and
 * settings and from the asset lookup for the rest. The test body puts one bad file in place, reads
 * it and removes it, so all pairings share one engine and one assets folder.
 */
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "engine/Prefab.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Avatar.h"
#include "services/RemoteConfigService.h"
#include "services/Services.h"
#include "tests/support/EngineFixture.h"

using ::testing::HasSubstr;

namespace {
// Every reader of asset files, given a hostile file where it expects JSON, gives one clear
// error and goes on: scenes, prefabs, animators, catalogues and the configuration files.
class AssetReaders : public EngineTest {
protected:
    void SetUp() override { StartEngine(); }

    // The one error line a call logged.
    static std::string OnlyError(const std::function<void()>& call) {
        Debug::ClearCapture();
        call();
        std::vector<LogLine> lines = Debug::Lines();
        // A wrong count or level is returned as text instead of failing here. No expected error
        // contains that text, so the caller's comparison fails and prints it. AssetError returns
        // "loaded" for the same reason.
        if (lines.size() != 1 || lines[0].level != LogLevel::Error) return "expected one error line";
        return lines[0].text;
    }
    std::string AssetError(const std::type_info& type) {
        std::string error;
        if (engine->GetAssets().Find(type, "Hostile", &error)) return "loaded";
        return error;
    }
};

struct Reader {
    const char* file;  // under the assets folder
    const char* label;  // how its errors name it
    std::function<std::string()> read;
};

struct Hostile {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
    const char* error;  // after the label
};
}  // namespace

TEST_F(AssetReaders, EveryReaderRefusesAHostileFileWithOneErrorNamingIt) {
    const Reader readers[] = {
        {"scenes/Hostile.json", "Hostile.json",
         [&] { return OnlyError([&] { EXPECT_FALSE(engine->LoadSceneNow("Hostile")); }); }},
        {"prefabs/Hostile.json", "prefabs/Hostile.json", [&] { return AssetError(typeid(Prefab)); }},
        {"animators/Hostile.json", "animators/Hostile.json", [&] { return AssetError(typeid(AnimatorController)); }},
        {"avatars.json", "avatars.json", [&] { return AssetError(typeid(Avatar)); }},
        {"services.json", "services.json",
         [&] { return OnlyError([&] { SimulationSettings::Load(assetsDir / "services.json"); }); }},
        {"remote-config.json", "remote-config.json",
         [&] {
             // The whole sequence runs inside the capture, so a second error from a later step or
             // frame would fail the case too.
             return OnlyError([&] {
                 SimulationSettings at0;
                 at0.fetchSeconds = 0;
                 Services::Simulate(at0);
                 RemoteConfigService::FetchConfigs();
                 Frame(2);
             });
         }},
    };
    // The first entry is well-formed JSON whose second element exceeds the largest double, about
    // 1.8e308, so the path ends in the zero-based a[1]. Opening a FIFO that has no writer blocks a
    // plain read, so a reader has to check the file type first or the test hangs.
    const Hostile files[] = {
        {"a number past a double", [](const std::filesystem::path& f) { std::ofstream(f) << R"({"a": [1, -1e400]})"; },
         ": not valid JSON at a[1]: number overflow parsing '-1e400'"},
        {"a FIFO", [](const std::filesystem::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
         ": not a regular file but a FIFO"},
        {"a directory", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); },
         ": not a regular file but a directory"},
        {"nested too deep",
         [](const std::filesystem::path& f) {
             // The arrays nest 100000 deep against a limit of 64, and the expected path is cut
             // after seven indexes.
             std::ofstream(f) << R"({"a": )" << std::string(100000, '[') << std::string(100000, ']') << "}";
         },
         ": not valid JSON at a[0][0][0][0][0][0][0]...: nested deeper than 64 levels"},
    };
    for (const Hostile& h : files)
        for (const Reader& r : readers) {
            std::filesystem::path file = assetsDir / r.file;
            // Clears whatever is at the path, including a directory left by the previous kind; a
            // missing path is no error.
            std::filesystem::remove_all(file);
            std::filesystem::create_directories(file.parent_path());
            h.make(file);
            EXPECT_THAT(r.read(), HasSubstr(std::string(r.label) + h.error)) << h.what << ", " << r.file;
            std::filesystem::remove_all(file);
        }
}
