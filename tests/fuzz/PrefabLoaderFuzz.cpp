// A prefab file of any bytes is read from a copy of the assets and instantiated by the loader,
// or gives one error: a missing asset for the reader, a SceneError for the builder.
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/SceneLoader.h"
#include "tests/fuzz/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path assets = [] {
        std::filesystem::path dir = FuzzScratch("prefab") / "assets";
        std::filesystem::copy(GAME_ASSETS_DIR, dir, std::filesystem::copy_options::recursive);
        return dir;
    }();
    static Engine engine(EngineOptions{assets, {}, 0});
    WriteInput(assets / "prefabs" / "Fuzz.json", data, size);
    Assets fresh(assets);  // a new cache, so this input is read and not the last one
    std::string error;
    auto* prefab = dynamic_cast<Prefab*>(fresh.Find(typeid(Prefab), "Fuzz", &error));
    if (!prefab) return 0;
    try {
        SceneBuild build =
            SceneLoader::BuildPrefab(fresh, [](const std::string&) { return nullptr; }, *prefab, "fuzz");
    } catch (const SceneError&) {
    }
    return 0;
}
