/*
 * Gives each test an emptied directory tree and runs an engine on it. The constructor only
 * prepares folders, so a test can call WriteAsset before StartEngine. Frame dereferences the
 * engine, so StartEngine must come first.
 */
#include "tests/support/EngineFixture.h"

#include <fstream>

std::filesystem::path ScratchDirectory(const std::string& name) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string test = info ? std::string(info->test_suite_name()) + "." + info->name() : "global";
    // Parameterized test names contain slashes, which would nest directories: "Inst/Foo.Bar/0"
    // becomes "Inst_Foo.Bar_0".
    for (char& c : test)
        if (c == '/') c = '_';
    std::filesystem::path dir = std::filesystem::path(GAME_TEST_DATA_DIR) / test / name;
    // Repeating a name within one test wipes what the first call's directory held.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

EngineTest::EngineTest() {
    root = ScratchDirectory("engine");
    dataDir = root / "data";
    assetsDir = root / "assets";
    std::filesystem::create_directories(assetsDir / "scenes");
    std::filesystem::create_directories(assetsDir / "prefabs");
    Debug::ClearCapture();
}

EngineTest::~EngineTest() { engine.reset(); }

Engine& EngineTest::StartEngine(bool useBundledAssets) {
    EngineOptions options;
    options.dataDir = dataDir;
    if (!useBundledAssets) options.assetsDir = assetsDir;
    // On a second call the new engine is constructed before the old one is destroyed, and earlier
    // references dangle.
    engine = std::make_unique<Engine>(options);
    return *engine;
}

void EngineTest::WriteAsset(const std::string& relativePath, const std::string& text) {
    std::filesystem::path file = assetsDir / relativePath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}
