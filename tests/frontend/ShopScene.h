/*
 * Gives shop tests a complete small shop scene, a way to start or restart the game on it, and a
 * record of the toasts sent meanwhile. SetUp only writes the clip table and subscribes to the
 * toast event; a test has to call Open before it touches the engine or an object. Calling Open
 * again plays the part of leaving and relaunching the game, so stored progress carries over while
 * the scene begins anew.
 */
#pragma once
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "engine/GameObject.h"
#include "tests/support/EngineFixture.h"

// A scene with the sound service, a coin label (two burst coins) and a weapon station left at
// its defaults, and what the hub's toast heard.
class ShopScene : public EngineTest {
protected:
    // The player starts at the origin, outside the station's trigger, which is 3 deep around z =
    // 5. The pick and unlock buttons start inactive, but the panel starts active, so hiding it is
    // left to the station. The station's price, ad count and storage key are not set here, so
    // tests that expect 500 coins, 3 ads or "unlockItem" depend on the component's defaults.
    static constexpr const char* kScene = R"({"objects": [
        {"id": "sound.coin", "components": [{"type": "AudioSource", "fields": {"clip": "coin"}}]},
        {"id": "sound.trigger", "components": [{"type": "AudioSource", "fields": {"clip": "coin"}}]},
        {"id": "sound", "components": [{"type": "SoundManager", "fields": {"coinSource": "sound.coin",
            "reachDestination": "sound.trigger"}}]},
        {"id": "canvas", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [400, 200], "pivot": [0, 0]}}]},
        {"id": "label", "parent": "canvas", "components": [{"type": "Text"}]},
        {"id": "icon", "parent": "canvas", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [350, 180]}}]},
        {"id": "more", "parent": "canvas", "components": [{"type": "Button"}]},
        {"id": "coin.1", "parent": "canvas", "active": false, "components": [{"type": "RectTransform"}]},
        {"id": "coin.2", "parent": "canvas", "active": false, "components": [{"type": "RectTransform"}]},
        {"id": "coins", "components": [{"type": "coins", "fields": {"text": "label", "coinImages": ["coin.1", "coin.2"],
            "canvasTransform": "canvas", "targetUI": "icon", "mybutton": "more"}}]},
        {"id": "player", "tag": "Player", "components": [{"type": "BoxCollider"}]},
        {"id": "pick", "active": false, "components": [{"type": "Button"}]},
        {"id": "unlock", "active": false, "components": [{"type": "Button"}]},
        {"id": "panel"},
        {"id": "back", "parent": "panel", "components": [{"type": "Button"}]},
        {"id": "buy", "parent": "panel", "components": [{"type": "Button"}]},
        {"id": "ad", "parent": "panel", "components": [{"type": "Button"}]},
        {"id": "progress", "parent": "panel", "components": [{"type": "Text"}]},
        {"id": "price", "parent": "panel", "components": [{"type": "Text"}]},
        {"id": "station", "transform": {"position": [0, 0, 5]}, "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [3, 2, 3]}}, {"type": "UnlockManager", "fields": {
            "player": "player", "pickButton": "pick", "unlockButton": "unlock", "Backbutton": "back",
            "unlockPanel": "panel", "buyWithCoinsBtn": "buy", "unlockWithAdBtn": "ad", "adProgressText": "progress",
            "coinsText": "price"}}]}]})";

    // The engine is not started here, so a derived test can still choose its scene text through
    // Open.
    void SetUp() override {
        WriteAsset("audioclips.json", R"({"coin": {"length": 0.5}})");
        EventManager::OnShowText.Add({this, &ShopScene::Heard});
    }
    // The event is static and outlives the fixture, so the same object and method pair must be
    // removed, or a later toast would call into a destroyed test.
    void TearDown() override { EventManager::OnShowText.Remove({this, &ShopScene::Heard}); }

    // A fresh engine on the same data directory, after the last one quit as the player leaves.
    void Open(const std::string& scene = kScene) {
        // On the first call there is no engine to quit. Later the old one is destroyed before its
        // successor starts, so the two never share the data directory.
        if (engine) engine->Quit();
        engine.reset();
        StartEngine();
        WriteAsset("scenes/Shop.json", scene);
        ASSERT_TRUE(engine->LoadSceneNow("Shop"));
        Frame();
    }
    // The reference belongs to the current engine's scene and dangles after the next Open, so
    // fetch it again after a restart.
    template <class T>
    T& Get(const char* id) { return *engine->FindById(id)->GetComponent<T>(); }
    bool Active(const char* id) { return engine->FindById(id)->activeSelf(); }

    // Holds the texts in the order heard and is not cleared by Open, so it spans restarts within
    // one test.
    std::vector<std::string> toasts;

private:
    void Heard(const std::string& text) { toasts.push_back(text); }
};
