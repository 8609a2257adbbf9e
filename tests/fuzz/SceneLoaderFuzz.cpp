// The scene loader builds any text with the bundled prefabs and components, or throws one SceneError.
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneLoader.h"
#include "tests/fuzz/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (FuzzScratch("scene"), true);
    static Engine engine;  // components reach the running engine as they are built
    (void)quiet;
    try {
        SceneBuild build = SceneLoader::Build(
            engine.GetAssets(), [](const std::string&) { return nullptr; }, InputText(data, size), "Fuzz.json");
    } catch (const SceneError&) {
    }
    return 0;
}
