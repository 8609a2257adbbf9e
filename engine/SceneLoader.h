#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

class Assets;
class GameObject;
class Prefab;

// The most objects one load (a scene, or one prefab instantiated) may create: prefabs
// holding copies of prefabs would otherwise multiply without bound.
inline constexpr size_t kMaxObjectsPerLoad = 10000;

// Objects known before the build (the running scene's) by id; nullptr when none has it.
using IdLookup = std::function<GameObject*(const std::string& id)>;

// A scene or prefab that cannot be read; the message names file, object and field.
class SceneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Objects built from scene data, inactive and not yet known to the engine.
struct SceneBuild {
    std::vector<std::unique_ptr<GameObject>> objects;  // file order
    std::vector<GameObject*> roots;                    // file order
    std::unordered_map<std::string, GameObject*> ids;
    nlohmann::json settings = nlohmann::json::object();
};

class SceneLoader {
public:
    // Throws SceneError; nothing of the engine changes when it does. Assets and prefabs come
    // from `assets`; a reference to an id the data does not hold is looked up in `known`.
    static SceneBuild Build(Assets& assets, const IdLookup& known, const std::string& text, const std::string& file);
    static SceneBuild BuildPrefab(Assets& assets, const IdLookup& known, const Prefab& prefab,
                                  const std::string& instanceId);
};
