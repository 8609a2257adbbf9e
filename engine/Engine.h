#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Asset.h"
#include "engine/Clock.h"
#include "engine/EngineSystem.h"
#include "engine/InvokeScheduler.h"
#include "engine/RoutineScheduler.h"
#include "engine/Time.h"

class GameObject;
class Component;
class Behaviour;
class KeyValueStore;
class Prefab;
struct Quaternion;
struct Vector3;
class Transform;
namespace detail {
class Lifecycle;
}

struct EngineOptions {
    std::filesystem::path assetsDir = GAME_ASSETS_DIR;
    std::filesystem::path dataDir;  // where the key/value store lives; empty: no store
    uint64_t seed = 0;
};

// Owns every object and runs the frame:
// systems' FrameStart -> pending Starts -> Update -> routines -> delayed calls
// -> systems' BeforeLateUpdate -> LateUpdate -> main-thread queue -> freeing of destroyed
// objects -> a requested scene load.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    Engine(const Engine&) = delete;
    ~Engine();

    static Engine& Get();        // throws when no engine runs
    static Engine* Current();

    void Frame(int64_t realDeltaMicros);
    void Step(double seconds) { Frame(Time::ToMicros(seconds)); }
    void Steps(int count, double seconds) {
        for (int i = 0; i < count; ++i) Step(seconds);
    }
    // One frame with the real delta read from the clock.
    void Tick();
    void SetClock(Clock* clock);

    // Scenes: `assets/scenes/<name>.json`. LoadSceneNow returns false (and logs) when the
    // scene is unknown or malformed; the current scene then stays.
    bool LoadSceneNow(const std::string& name);
    bool LoadSceneFromJson(const std::string& name, const std::string& text);
    void RequestSceneLoad(const std::string& name);  // takes effect at the end of the frame
    const std::string& ActiveSceneName() const { return activeScene_; }
    int ScenesLoaded() const { return scenesLoaded_; }
    // Loads that failed so far, requested ones included, and the error line of the last.
    int LoadsFailed() const { return loadsFailed_; }
    const std::string& LastLoadError() const { return lastLoadError_; }
    // The object a scene gave this id, or nullptr.
    GameObject* FindById(const std::string& id) const;

    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // The pose, when given, is the world pose set before Awake.
    GameObject& Instantiate(const Prefab& prefab, Transform* parent, const Vector3* position = nullptr,
                            const Quaternion* rotation = nullptr);

    void SetFocus(bool focused);
    void Quit();
    bool QuitRequested() const { return quitRequested_; }

    const std::filesystem::path& DataDirectory() const { return options_.dataDir; }
    const std::filesystem::path& AssetsDirectory() const { return options_.assetsDir; }
    uint64_t Seed() const { return options_.seed; }
    bool HasStore() const { return store_ != nullptr; }
    KeyValueStore& Store();
    Assets& GetAssets() { return *assets_; }
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }

    template <class T>
    T& System() {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return *t;
        throw std::logic_error("engine system missing");
    }

private:
    // The object, behaviour and transform code reach these through detail::Lifecycle.
    friend class detail::Lifecycle;
    void Activate(GameObject& object);
    void Deactivate(GameObject& object);
    void EnableBehaviour(Behaviour& b);
    void DisableBehaviour(Behaviour& b);
    void DestroyObject(GameObject& object);
    void DestroyComponent(Component& component);
    void RunPendingStarts();
    // Takes in objects built inactive (scene or prefab), then activates their roots.
    void Adopt(std::vector<std::unique_ptr<GameObject>> objects, std::unordered_map<std::string, GameObject*> ids);
    void ActivateRoots(const std::vector<GameObject*>& roots);

    bool LoadScene(const std::string& name, const std::string& text, const std::string& file);
    bool LoadFailed(std::string error);
    void UpdateBehaviours(bool late);
    void FreeDestroyed();
    void AwakeAndEnable(Behaviour& b);
    void SyncUpdateEntry(const Behaviour& b);
    void DropUpdateEntry(const Behaviour& b);

    EngineOptions options_;
    std::unique_ptr<Assets> assets_;
    std::unique_ptr<KeyValueStore> store_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    // Awoken components in Awake order, each with whether it updates (started and enabled),
    // so the frame's passes read one contiguous list and touch only the components that run.
    struct UpdateEntry {
        Behaviour* behaviour = nullptr;  // nullptr: destroyed, dropped at the end of the frame
        bool runs = false;
        bool update = true;      // false once it is known to have no Update of its own
        bool lateUpdate = true;  // and no LateUpdate
    };
    std::vector<UpdateEntry> behaviours_;
    // Per pass, in list order: the slots of the components that may have that hook of their
    // own (all until their first call tells), so a pass walks only those.
    std::vector<uint32_t> updaters_, lateUpdaters_;
    std::vector<Behaviour*> pendingStarts_;
    std::vector<Behaviour*> spareStarts_;  // the other list of RunPendingStarts, kept for its room
    std::vector<std::unique_ptr<Component>> deadComponents_;
    bool objectsDied_ = false;
    RoutineScheduler routines_;
    InvokeScheduler invokes_;
    std::unordered_map<std::string, GameObject*> ids_;
    std::string activeScene_;
    std::optional<std::string> pendingLoad_;
    int scenesLoaded_ = 0;
    int loadsFailed_ = 0;
    std::string lastLoadError_;
    int instances_ = 0;
    bool quitRequested_ = false;
    Clock* clock_ = nullptr;
    int64_t lastClock_ = 0;
};
