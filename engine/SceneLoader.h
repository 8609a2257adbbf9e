#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

class Engine;
class GameObject;
class Prefab;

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
    // Throws SceneError; nothing of the engine changes when it does.
    static SceneBuild Build(Engine& engine, const std::string& text, const std::string& file);
    static SceneBuild BuildPrefab(Engine& engine, const Prefab& prefab, const std::string& instanceId);
};
