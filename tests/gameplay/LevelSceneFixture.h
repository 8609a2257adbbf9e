#pragma once
#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/audio/AudioJournal.h"
#include "engine/store/PlayerPrefs.h"
#include "tests/support/EngineFixture.h"

// A small level from inline JSON, with bodies moved in and out of its volumes by hand.
class LevelSceneTest : public EngineTest {
protected:
    void SetUp() override {
        StartEngine();
        WriteAsset("audioclips.json", R"({"Clip": {"length": 0.25}})");
        Time::timeScale = 1;
    }
    void Load(const std::string& json) {
        AudioJournal::Clear();
        ASSERT_TRUE(engine->LoadSceneFromJson("Level", json));
        Frame();
    }
    GameObject& Object(const char* id) { return *engine->FindById(id); }
    template <class T>
    T& Get(const char* id) { return *Object(id).GetComponent<T>(); }
    bool Active(const char* id) { return Object(id).activeSelf(); }
    // Puts a body somewhere and lets the physics step see it.
    void Move(const char* id, Vector3 where) {
        Object(id).transform().SetPosition(where);
        Frame();
    }
    void Seconds(double s) { Frame(static_cast<int>(s * 64 + 0.5)); }
    int Plays(const std::string& source) const {
        const auto& plays = AudioJournal::Plays();
        return static_cast<int>(
            std::count_if(plays.begin(), plays.end(), [&](const SoundPlay& p) { return p.source == source; }));
    }
};

// A sound source object for scene JSON: `{"id": "<id>", ...}` with a clip that is not played at load.
inline std::string SourceObject(const std::string& id) {
    return R"({"id": ")" + id + R"(", "components": [{"type": "AudioSource", "fields": {"clip": "Clip", "playOnAwake": false}}]})";
}
