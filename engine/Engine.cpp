/*
 * Drives scene objects from activation through per-frame updates to destruction, and swaps scenes.
 * Frame advances the static Time values, then runs the hooks in a fixed order. Destruction marks
 * objects dead at once but keeps their memory until FreeDestroyed, near the end of a frame, so raw
 * pointers held by running passes stay readable. An awoken component has a slot in behaviours_,
 * and updaters_ and lateUpdaters_ hold indices into that list, so slots are renumbered only in
 * FreeDestroyed. Callbacks may re-enter this code, which is why many loops go by index or over
 * copies and test state again after a call.
 */
#include "engine/Engine.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "engine/Application.h"
#include "engine/AssetFile.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Guard.h"
#include "engine/Lifecycle.h"
#include "engine/MainThread.h"
#include "engine/Random.h"
#include "engine/SceneLoader.h"
#include "engine/SceneName.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/DataDirectory.h"
#include "engine/Prefab.h"

namespace {
// Set early in the constructor and cleared last in the destructor, so callbacks run during
// teardown still reach the engine through Get().
Engine* current = nullptr;

struct SystemEntry {
    SystemSlot slot;
    const char* name;
    detail::SystemFactory factory;
};
// A function-local static is built on first use, so registrations from other translation units
// work whatever order their static initialisers run in.
std::vector<SystemEntry>& SystemFactories() {
    static std::vector<SystemEntry> entries;
    return entries;
}
}  // namespace

namespace detail {
// The result carries no information; it lets REGISTER_ENGINE_SYSTEM make the call as the
// initialiser of a static constant.
bool RegisterSystem(SystemSlot slot, const char* name, SystemFactory factory) {
    SystemFactories().push_back({slot, name, factory});
    return true;
}

const std::vector<std::unique_ptr<GameObject>>& AllObjects() { return Engine::Get().Objects(); }
}  // namespace detail

namespace {
// What scene data may refer to beyond itself: the objects of the running scene.
IdLookup KnownIds(const Engine& engine) {
    // Captures the engine by reference and searches at call time, so the lookup must not outlive
    // the engine.
    return [&engine](const std::string& id) { return engine.FindById(id); };
}
}  // namespace

// Resets the static state, so an engine made after another has ended starts from the same values.
// Systems are created last, when their factories can already use Get(), the assets, the store and
// the seeded Random.
Engine::Engine(EngineOptions options) : options_(std::move(options)) {
    // Tested before any static is touched, so a refused second engine leaves the running one's
    // time and random state alone.
    if (current) throw std::logic_error("only one engine runs at a time");
    current = this;
    Time::timeScale = 1;
    Time::deltaTime = Time::unscaledDeltaTime = 0;
    Time::time = Time::unscaledTime = 0;
    Time::timeMicros = Time::unscaledTimeMicros = 0;
    Time::frameCount = 0;
    Application::internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    Application::isFocused = true;
    SystemInfo::systemMemorySize = 3072;
    Random::InitState(options_.seed);
    MainThread::Clear();
    assets_ = std::make_unique<Assets>(options_.assetsDir);
    if (!options_.dataDir.empty()) {
        store_ = std::make_unique<KeyValueStore>(StoreFile(options_.dataDir));
        // A raw pointer: the destructor takes it back before the store is freed.
        PlayerPrefs::Use(store_.get());
    }
    // Sorts a copy, as the registry serves later engines too. The sort is stable, so systems
    // sharing a slot keep their registration order, while a Physics system registered before a
    // Services one still runs after it.
    auto factories = SystemFactories();
    std::stable_sort(factories.begin(), factories.end(),
                     [](const SystemEntry& a, const SystemEntry& b) { return a.slot < b.slot; });
    for (const SystemEntry& e : factories) {
        systems_.push_back(e.factory());
        systems_.back()->name_ = e.name;
    }
}

Engine::~Engine() {
    // Everything is destroyed as at a quit, with its callbacks, so no receiver stays
    // subscribed anywhere static after the engine is gone.
    std::vector<GameObject*> roots;
    // Roots are gathered before any is destroyed, because a callback may add objects and
    // reallocate objects_. Children need no entry, as DestroyObject takes the whole subtree.
    for (auto& o : objects_)
        if (!o->parent_ && !o->destroying_) roots.push_back(o.get());
    for (GameObject* g : roots) DestroyObject(*g);
    routines_.StopEverything();
    routines_.Sweep();
    // The lists that refer to components are emptied before the objects owning those components
    // are freed.
    behaviours_.clear();
    updaters_.clear();
    lateUpdaters_.clear();
    pendingStarts_.clear();
    deadComponents_.clear();
    objects_.clear();
    // Systems outlive the objects, so a component's destructor can still reach them.
    systems_.clear();
    if (store_) PlayerPrefs::Use(nullptr);
    MainThread::Clear();
    current = nullptr;
}

Engine& Engine::Get() {
    if (!current) throw std::logic_error("no engine is running");
    return *current;
}

Engine* Engine::Current() { return current; }

KeyValueStore& Engine::Store() {
    if (!store_) throw std::logic_error("this engine has no key/value store (no data directory)");
    return *store_;
}

// Takes a first reading, so the next Tick measures from this call and not from the clock's zero.
// The clock is not owned and must live as long as it is set; nullptr makes Tick throw.
void Engine::SetClock(Clock* clock) {
    clock_ = clock;
    if (clock_) lastClock_ = clock_->NowMicros();
}

void Engine::Tick() {
    if (!clock_) throw std::logic_error("Engine::Tick needs a clock");
    // Read before the frame runs, so the time the frame itself takes counts towards the next
    // delta. Readings of 1000 and then 17000 give a frame of 16000 microseconds.
    int64_t now = clock_->NowMicros();
    Frame(now - lastClock_);
    lastClock_ = now;
}

// Totals are kept in whole microseconds and the seconds derived from them, so rounding errors do
// not pile up in float. At timeScale 0.5 a delta of 16667 scales to 8333.5 and is rounded to 8334.
// A negative delta counts as 0.
void Engine::Frame(int64_t realDeltaMicros) {
    realDeltaMicros = std::max<int64_t>(0, realDeltaMicros);
    // Read once, before any callback, so a timeScale changed during this frame acts from the next
    // one. At 0 the scaled time stands still while the unscaled time goes on.
    float scale = std::max(0.0f, Time::timeScale);
    int64_t scaled = std::llround(static_cast<double>(realDeltaMicros) * scale);
    ++Time::frameCount;
    Time::unscaledTimeMicros += realDeltaMicros;
    Time::timeMicros += scaled;
    Time::unscaledDeltaTime = static_cast<float>(realDeltaMicros / 1e6);
    Time::deltaTime = static_cast<float>(scaled / 1e6);
    Time::unscaledTime = Time::unscaledTimeMicros / 1e6;
    Time::time = Time::timeMicros / 1e6;

    for (auto& s : systems_) Guarded(s->Name(), "FrameStart", [&] { s->FrameStart(); });
    RunPendingStarts();
    UpdateBehaviours(false);
    routines_.ResumeDue();
    invokes_.RunDue();
    for (auto& s : systems_) Guarded(s->Name(), "BeforeLateUpdate", [&] { s->BeforeLateUpdate(); });
    UpdateBehaviours(true);
    MainThread::RunPending();
    // The update passes of this frame are over, so slots can be renumbered and memory released.
    FreeDestroyed();
    // The request is copied and cleared before the load, so one made by the new scene's Awake or
    // Start survives until the end of the next frame. Objects of the old scene are dead after the
    // load, but their memory waits for the next FreeDestroyed.
    if (pendingLoad_) {
        std::string name = *pendingLoad_;
        pendingLoad_.reset();
        LoadSceneNow(name);
    }
}

void Engine::UpdateBehaviours(bool late) {
    // Components awoken during this pass wait for the next frame (they have not started).
    // The lists may grow meanwhile, so they are read by index; the components a few entries
    // on are fetched while this one runs. A component without its own hook for this pass
    // is called once, which tells, and leaves that pass's list.
    constexpr size_t kAhead = 16;
    std::vector<uint32_t>& slots = late ? lateUpdaters_ : updaters_;
    // Picks the flag that belongs to this pass, so both passes share one loop.
    bool UpdateEntry::*wants = late ? &UpdateEntry::lateUpdate : &UpdateEntry::update;
    bool left = false;
    for (size_t k = 0, n = slots.size(); k < n; ++k) {
        if (k + kAhead < n) {
            const UpdateEntry& ahead = behaviours_[slots[k + kAhead]];
            if (ahead.runs) __builtin_prefetch(ahead.behaviour);
        }
        uint32_t slot = slots[k];
        // Tested right before the call, since a component earlier in this pass may have disabled
        // or destroyed this one.
        if (!behaviours_[slot].runs) continue;
        // The pointer is copied out because an Awake during the call may grow behaviours_ and move
        // its entries.
        Behaviour* b = behaviours_[slot].behaviour;
        if (late)
            Guarded(b, "LateUpdate", [b] { b->LateUpdate(); });
        else
            Guarded(b, "Update", [b] { b->Update(); });
        // The component may have destroyed itself in its hook. Its entry has then been reset and
        // must not be changed; reading b is still valid, as its memory lasts until FreeDestroyed.
        if ((late ? b->noLateUpdate_ : b->noUpdate_) && behaviours_[slot].behaviour == b) {
            behaviours_[slot].*wants = false;
            left = true;
        }
    }
    // Erased after the walk, so k stays right during it. Components awoken meanwhile stay listed
    // because their flags start true.
    if (left) std::erase_if(slots, [&](uint32_t slot) { return !(behaviours_[slot].*wants); });
}

// `runs` caches startCalled_ and onEnableCalled_ together, so this must follow every change to
// either. Before Awake there is no slot, and after a drop the slot no longer names this component;
// both cases do nothing.
void Engine::SyncUpdateEntry(const Behaviour& b) {
    if (b.awakeCalled_ && behaviours_[b.updateSlot_].behaviour == &b)
        behaviours_[b.updateSlot_].runs = b.startCalled_ && b.onEnableCalled_;
}

// Empties the entry without erasing it, since erasing would shift the indices held by other
// components and by the pass lists.
void Engine::DropUpdateEntry(const Behaviour& b) {
    if (b.awakeCalled_ && behaviours_[b.updateSlot_].behaviour == &b) behaviours_[b.updateSlot_] = {};
}

void Engine::RunPendingStarts() {
    // Repeats until the queue is empty. If the Start of A enables a new component B, B is queued
    // during the first batch and started in the second, so it can still update in the same frame.
    while (!pendingStarts_.empty()) {
        // The spare list's room comes along, so a steady frame's starts allocate nothing; a
        // nested call finds no spare and makes its own.
        std::vector<Behaviour*> now = std::move(spareStarts_);
        now.clear();
        now.swap(pendingStarts_);
        for (Behaviour* b : now) {
            // Cleared even when Start is skipped, so a component disabled before its Start can be
            // queued again once it is re-enabled.
            b->startPending_ = false;
            if (!b->IsAlive() || b->startCalled_ || !b->onEnableCalled_) continue;
            // Set before the call, so a Start that turns its own component off and on does not
            // queue a second Start.
            b->startCalled_ = true;
            SyncUpdateEntry(*b);
            Guarded(b, "Start", [b] { b->Start(); });
        }
        now.clear();
        spareStarts_ = std::move(now);
    }
}

// ---- activation ----

void Engine::AwakeAndEnable(Behaviour& b) {
    GameObject& go = b.gameObject();
    // Awake ignores enabled_, which only decides about OnEnable below. Flag and slot are set
    // before the call, so an Awake that toggles its own object cannot run again. The new entry
    // does not run until Start has been called.
    if (!b.awakeCalled_) {
        b.awakeCalled_ = true;
        b.updateSlot_ = static_cast<uint32_t>(behaviours_.size());
        behaviours_.push_back({&b, false});
        updaters_.push_back(b.updateSlot_);
        lateUpdaters_.push_back(b.updateSlot_);
        Guarded(&b, "Awake", [&b] { b.Awake(); });
        // Awake may have destroyed the component or switched its object off. OnEnable is then left
        // out, and a later activation resumes from here with awakeCalled_ set.
        if (!b.IsAlive() || go.destroying_ || !go.activeInHierarchy_) return;
    }
    if (b.enabled_ && !b.onEnableCalled_) {
        b.onEnableCalled_ = true;
        // For a component started earlier this turns its updates back on at once; a new one still
        // waits for Start.
        SyncUpdateEntry(b);
        Guarded(&b, "OnEnable", [&b] { b.OnEnable(); });
        // OnEnable may have disabled or destroyed its own component. startPending_ keeps one that
        // is toggled several times before its Start from being queued twice.
        if (b.IsAlive() && b.onEnableCalled_ && !b.startCalled_ && !b.startPending_) {
            b.startPending_ = true;
            pendingStarts_.push_back(&b);
        }
    }
}

// Wakes an object's own components before its children, and stops as soon as a callback destroys
// the object or switches it off again.
void Engine::Activate(GameObject& go) {
    if (go.activeInHierarchy_ || go.destroying_) return;
    go.activeInHierarchy_ = true;
    // By index, because an Awake may add components and reallocate the list. One added meanwhile
    // is reached too, and passes through unchanged if it is already awake and enabled.
    for (size_t i = 0; i < go.components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(go.components_[i].get());
        if (b && b->IsAlive()) AwakeAndEnable(*b);
        if (go.destroying_ || !go.activeInHierarchy_) return;
    }
    // A copy, since callbacks may reparent children; the parent test skips those that have left. A
    // child with activeSelf_ false stays asleep together with its subtree.
    std::vector<GameObject*> children = go.children_;
    for (GameObject* child : children) {
        if (child->parent_ == &go && child->activeSelf_) Activate(*child);
        if (go.destroying_ || !go.activeInHierarchy_) return;
    }
}

void Engine::Deactivate(GameObject& go) {
    if (!go.activeInHierarchy_) return;
    // Cleared before the callbacks, so an OnDisable already sees its object as inactive. Routines
    // stop here as well, but delayed calls are not cancelled.
    go.activeInHierarchy_ = false;
    routines_.StopAllOn(go);
    for (size_t i = 0; i < go.components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(go.components_[i].get());
        if (b && b->onEnableCalled_) {
            b->onEnableCalled_ = false;
            SyncUpdateEntry(*b);
            Guarded(b, "OnDisable", [b] { b->OnDisable(); });
        }
    }
    std::vector<GameObject*> children = go.children_;
    for (GameObject* child : children)
        if (child->parent_ == &go) Deactivate(*child);
}

// Does nothing while the object is inactive or the component has not been awoken; Activate looks
// at enabled_ when its turn comes.
void Engine::EnableBehaviour(Behaviour& b) {
    if (b.gameObject().activeInHierarchy_ && b.awakeCalled_) AwakeAndEnable(b);
}

void Engine::DisableBehaviour(Behaviour& b) {
    // Pairs each OnDisable with an earlier OnEnable, so a component that is already off gets no
    // second call.
    if (!b.onEnableCalled_) return;
    b.onEnableCalled_ = false;
    SyncUpdateEntry(b);
    Guarded(&b, "OnDisable", [&b] { b.OnDisable(); });
}

// ---- destruction ----

void Engine::DestroyObject(GameObject& go) {
    // Runs in stages: OnDisable for the subtree, then OnDestroy, and only then are objects and
    // components marked dead. An OnDestroy can therefore still use the other components of the
    // subtree.
    if (go.destroying_) return;
    Deactivate(go);
    // Mark the whole subtree so re-entrant calls and lookups see it gone.
    std::vector<GameObject*> subtree{&go};
    // The list grows while it is walked, which puts parents before their children; OnDestroy
    // follows that order.
    for (size_t i = 0; i < subtree.size(); ++i) {
        subtree[i]->destroying_ = true;
        for (GameObject* c : subtree[i]->children_) subtree.push_back(c);
    }
    // Only the top object is unlinked. Links inside the subtree stay, so OnDestroy can still walk
    // them.
    if (go.parent_) {
        auto& siblings = go.parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &go), siblings.end());
        go.parent_ = nullptr;
    }
    for (GameObject* g : subtree) {
        for (auto& c : g->components_) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (!b) continue;
            routines_.StopAll(*b);
            invokes_.CancelAll(*b);
            // A component that never had its Awake gets no OnDestroy either.
            if (b->awakeCalled_) Guarded(b, "OnDestroy", [b] { b->OnDestroy(); });
        }
    }
    for (GameObject* g : subtree) {
        for (auto& c : g->components_) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) DropUpdateEntry(*b);
            c->MarkDead();
        }
        g->MarkDead();
    }
    objectsDied_ = true;
}

void Engine::DestroyComponent(Component& c) {
    if (!c.IsAlive()) return;
    GameObject& go = c.gameObject();
    // transform() dereferences this pointer unchecked, so an object must keep its Transform for as
    // long as it exists.
    if (&c == go.transform_) {
        Debug::LogError(fmt::format("Can't destroy the Transform of '{}'; destroy the object instead", go.name));
        return;
    }
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        DisableBehaviour(*b);
        routines_.StopAll(*b);
        invokes_.CancelAll(*b);
        if (b->awakeCalled_) Guarded(b, "OnDestroy", [b] { b->OnDestroy(); });
        DropUpdateEntry(*b);
    }
    c.MarkDead();
    auto it = std::find_if(go.components_.begin(), go.components_.end(),
                           [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    if (it != go.components_.end()) {
        // Ownership moves here instead of ending, so a component that destroys itself in its own
        // Update returns into valid memory.
        deadComponents_.push_back(std::move(*it));
        go.components_.erase(it);
    }
    objectsDied_ = true;
}

void Engine::FreeDestroyed() {
    routines_.Sweep();
    if (!objectsDied_) return;
    objectsDied_ = false;
    // Closes the gaps left by dropped entries and tells each moved component its new slot. With A
    // in 0, a dropped entry in 1 and C in 2, C moves to 1 and its updateSlot_ becomes 1.
    size_t kept = 0;
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        if (!behaviours_[i].behaviour) continue;
        if (kept != i) {
            behaviours_[kept] = behaviours_[i];
            behaviours_[kept].behaviour->updateSlot_ = static_cast<uint32_t>(kept);
        }
        ++kept;
    }
    behaviours_.resize(kept);
    // The old indices are stale after the move, so both lists are built anew from the flags.
    // Components known to lack a hook stay out.
    updaters_.clear();
    lateUpdaters_.clear();
    for (uint32_t slot = 0; slot < kept; ++slot) {
        if (behaviours_[slot].update) updaters_.push_back(slot);
        if (behaviours_[slot].lateUpdate) lateUpdaters_.push_back(slot);
    }
    // The queue and the id map are cleaned before anything is freed, because IsAlive reads the
    // objects they point to.
    auto dead = [](const Behaviour* b) { return !b->IsAlive(); };
    pendingStarts_.erase(std::remove_if(pendingStarts_.begin(), pendingStarts_.end(), dead), pendingStarts_.end());
    for (auto it = ids_.begin(); it != ids_.end();)
        it = it->second->IsAlive() ? std::next(it) : ids_.erase(it);
    deadComponents_.clear();
    // Stable: the survivors keep their order.
    std::vector<std::unique_ptr<GameObject>> keep;
    keep.reserve(objects_.size());
    std::vector<std::unique_ptr<GameObject>> gone;
    for (auto& o : objects_) (o->IsAlive() ? keep : gone).push_back(std::move(o));
    // The survivors are back in place before the dead are freed, so a destructor that searches the
    // object list finds no empty entries.
    objects_ = std::move(keep);
    gone.clear();
}

// ---- objects and scenes ----

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
    auto owned = detail::Lifecycle::MakeObject(std::move(name));
    GameObject& go = *owned;
    // Listed before activation, so callbacks can already find the object. The reference stays
    // valid when the list grows, since the object lives on the heap.
    objects_.push_back(std::move(owned));
    if (parent) {
        go.transform_->SetParent(parent, false);
    } else {
        Activate(go);
    }
    return go;
}

void Engine::Adopt(std::vector<std::unique_ptr<GameObject>> objects, std::unordered_map<std::string, GameObject*> ids) {
    for (auto& o : objects) objects_.push_back(std::move(o));
    // An id already in use is taken over by the newcomer.
    for (auto& [id, g] : ids) ids_[id] = g;
}

void Engine::ActivateRoots(const std::vector<GameObject*>& roots) {
    for (GameObject* root : roots) {
        // Scene roots usually have no parent, but a prefab's root may be placed under an inactive
        // one and then sleeps until that one wakes. Liveness is tested too, as the Awake of an
        // earlier root may have destroyed this one.
        bool parentActive = !root->parent_ || root->parent_->activeInHierarchy_;
        if (root->activeSelf_ && parentActive && root->IsAlive()) Activate(*root);
    }
}

GameObject* Engine::FindById(const std::string& id) const {
    auto it = ids_.find(id);
    // The map can hold dead objects until FreeDestroyed or the next scene load, hence the test.
    return it != ids_.end() && it->second->IsAlive() ? it->second : nullptr;
}

// Only one request is kept: a later call in the same frame replaces the earlier name.
void Engine::RequestSceneLoad(const std::string& name) { pendingLoad_ = name; }

bool Engine::LoadSceneNow(const std::string& name) {
    // The name is checked before anything is opened: it names a file in the scenes folder, never a path.
    std::filesystem::path file = options_.assetsDir / "scenes" / (name + ".json");
    std::string text;
    try {
        // Thrown inside the try, so a refused name ends in LoadFailed just as an unreadable file
        // does.
        if (!IsSceneName(name)) throw AssetFileError(name, true);
        text = ReadAssetFile(file, file.filename().string());
    } catch (const AssetFileError& e) {
        return LoadFailed(e.missing() ? fmt::format("Scene '{}' couldn't be loaded: there is no scene of that name", name)
                                      : fmt::format("Scene '{}' couldn't be loaded: {}", name, e.what()));
    }
    return LoadScene(name, text, file.filename().string());
}

bool Engine::LoadSceneFromJson(const std::string& name, const std::string& text) {
    return LoadScene(name, text, name + ".json");
}

bool Engine::LoadScene(const std::string& name, const std::string& text, const std::string& file) {
    SceneBuild build;
    try {
        // Built in full before the running scene is touched, so a SceneError leaves that scene as
        // it was.
        build = SceneLoader::Build(*assets_, KnownIds(*this), text, file);
    } catch (const SceneError& e) {
        return LoadFailed(fmt::format("Scene '{}' couldn't be loaded: {}", name, e.what()));
    }
    // The old scene goes first, so its handlers leave before the new ones arrive.
    std::vector<GameObject*> oldRoots;
    // DontDestroyOnLoad marks roots, so testing roots alone spares whole persistent subtrees.
    for (auto& o : objects_)
        if (!o->parent_ && !o->persistent_ && !o->destroying_) oldRoots.push_back(o.get());
    for (GameObject* g : oldRoots) DestroyObject(*g);
    for (auto it = ids_.begin(); it != ids_.end();)
        it = it->second->destroying_ ? ids_.erase(it) : std::next(it);
    // Set before any callback of the new scene, so its Awake already reads the new name and count.
    activeScene_ = name;
    ++scenesLoaded_;
    Adopt(std::move(build.objects), std::move(build.ids));
    for (auto& s : systems_) Guarded(s->Name(), "SceneLoaded", [&] { s->SceneLoaded(build.settings); });
    ActivateRoots(build.roots);
    // The new components are started within the load, also when it is called between frames. Their
    // first Update comes with the next pass.
    RunPendingStarts();
    return true;
}

bool Engine::LoadFailed(std::string error) {
    Debug::LogError(error);
    ++loadsFailed_;
    lastLoadError_ = std::move(error);
    return false;
}

GameObject& Engine::Instantiate(const Prefab& prefab, Transform* parent, const Vector3* position,
                                const Quaternion* rotation) {
    // The counter gives each copy its own label: the first instance made, of a prefab named Crate,
    // is Crate#1.
    SceneBuild build =
        SceneLoader::BuildPrefab(*assets_, KnownIds(*this), prefab, fmt::format("{}#{}", prefab.name, ++instances_));
    GameObject* root = build.roots.front();
    // Linked before the pose is set, so the given position and rotation hold in the world whatever
    // the parent's own pose.
    if (parent) detail::Lifecycle::Link(*root, parent->gameObject());
    if (position) root->transform().SetPosition(*position);
    if (rotation) root->transform().SetRotation(*rotation);
    // No ids are handed over, so FindById does not find objects made from prefabs. Their Start
    // waits for the next RunPendingStarts, unlike after a scene load.
    Adopt(std::move(build.objects), {});
    ActivateRoots(build.roots);
    return *root;
}

// ---- focus and quit ----

void Engine::SetFocus(bool focused) {
    Application::isFocused = focused;
    // The count is taken first, so components awoken by a callback are not told. Disabled
    // components on active objects are told as well.
    for (size_t i = 0, n = behaviours_.size(); i < n; ++i) {
        Behaviour* b = behaviours_[i].behaviour;
        if (b && b->IsAlive() && b->gameObject().activeInHierarchy_)
            Guarded(b, "OnApplicationFocus", [b, focused] { b->OnApplicationFocus(focused); });
    }
}

void Engine::Quit() {
    if (quitRequested_) return;
    // Set first, so a Quit called from OnApplicationQuit returns at once. The engine itself goes
    // on; its owner has to read QuitRequested and stop the frames.
    quitRequested_ = true;
    for (size_t i = 0, n = behaviours_.size(); i < n; ++i) {
        Behaviour* b = behaviours_[i].behaviour;
        if (b && b->IsAlive() && b->gameObject().activeInHierarchy_)
            Guarded(b, "OnApplicationQuit", [b] { b->OnApplicationQuit(); });
    }
    // Saved after the callbacks, so values they put in the store are written too.
    if (store_) store_->Save();
}

void Application::Quit() { Engine::Get().Quit(); }
