/*
 * Loads small scenes from inline JSON into a running engine and checks the day and night cycle,
 * the particles tied to motion and the scrolling materials. Each test hands its objects to Load,
 * advances time with Frame in steps of 1/64 s, then reads live components or static state such as
 * RenderSettings::skybox. Because static state belongs to no single scene, the tests compare
 * differences of the DynamicGI counter and put Time::timeScale back. Several checks name exact
 * frames, so a new frame length would shift their numbers.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/DynamicGI.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "tests/support/EngineFixture.h"

namespace {
class EnvironmentTest : public EngineTest {
protected:
    // Takes the scene's objects as comma-separated JSON without the outer brackets. A failed
    // ASSERT leaves this helper but not the test that called it.
    void Load(const std::string& objects) {
        StartEngine();
        WriteAsset("textures.json", R"({"Belt": {"width": 64, "height": 64}})");
        WriteAsset("materials.json", R"({"DaySky": {}, "NightSky": {}, "BeltMat": {"textures": {"_MainTex": "Belt"}}})");
        WriteAsset("scenes/Env.json", R"({"objects": [)" + objects + "]}");
        ASSERT_TRUE(engine->LoadSceneNow("Env"));
    }
    static std::string Sky() { return RenderSettings::skybox ? RenderSettings::skybox->name : "none"; }
};

// The sun object names itself as its directionalLight, so one object carries both the light and
// the cycle that dims it.
std::string Cycle(float transition, float dayLength) {
    return R"({"id": "sun", "components": [{"type": "Light"}, {"type": "SmoothDayNightCycle", "fields": {
        "directionalLight": "sun", "daySkybox": "DaySky", "nightSkybox": "NightSky",
        "transitionDuration": )" + std::to_string(transition) + R"(, "dayLength": )" + std::to_string(dayLength) + "}}]}";
}

// Halves of 2 s and a day of 10 s: every step is exact in frames of 1/64 s.
TEST_F(EnvironmentTest, DayTurnsToNightAtTenSecondsAndBackAtTwenty) {
    Load(Cycle(4, 10));
    Light& sun = *engine->FindById("sun")->GetComponent<Light>();
    int updates = DynamicGI::updateEnvironmentCount;
    struct Moment { int frame; float intensity; const char* sky; };
    // Frame n is the one that ends at n/64 s; the first change starts in frame 640.
    const Moment timeline[] = {
        {1, 2, "DaySky"},          {639, 2, "DaySky"},     {640, 2 - 1.25f / 128, "DaySky"},
        {703, 1.375f, "DaySky"},   {767, 0.75f, "DaySky"}, {768, 0.75f, "NightSky"},
        {1279, 0.75f, "NightSky"}, {1343, 1.375f, "NightSky"}, {1407, 2, "NightSky"}, {1408, 2, "DaySky"},
    };
    int at = 0;
    for (const Moment& m : timeline) {
        // The timeline holds absolute frame numbers, so each pass runs just the difference. From
        // frame 640 the light drops 1.25 over 128 frames: after 64 of them, at frame 703, it is 2
        // - 0.625 = 1.375.
        Frame(m.frame - at);
        at = m.frame;
        EXPECT_FLOAT_EQ(sun.intensity, m.intensity) << "frame " << m.frame;
        EXPECT_EQ(Sky(), m.sky) << "frame " << m.frame;
    }
    // Two sky swaps, at frames 768 and 1408, account for the two updates; the dimming frames
    // between them add none.
    EXPECT_EQ(DynamicGI::updateEnvironmentCount - updates, 2);
}

TEST_F(EnvironmentTest, AChangeLongerThanTheDayFollowsThePreviousOneAtOnce) {
    Load(Cycle(8, 2));  // halves of 4 s: a change takes 8 s, longer than the day
    Frame(128);         // the first change starts at 2 s
    Frame(2 * 256);     // its two halves
    EXPECT_EQ(Sky(), "NightSky");
    Frame(1);  // the timer ran on: the next change starts the frame after the last one ended
    // With the frame before it this makes 256 frames, one full half of the change back to day, so
    // the light is at 2 again.
    Frame(255);
    EXPECT_FLOAT_EQ(engine->FindById("sun")->GetComponent<Light>()->intensity, 2);
}

TEST_F(EnvironmentTest, AChangeOfNoLengthSwapsWithoutDividingByZero) {
    for (float time : {0.0f, -1.0f}) {
        // The engine of the previous pass goes before Load starts a new one.
        engine.reset();
        Load(Cycle(time, 1));
        Light& sun = *engine->FindById("sun")->GetComponent<Light>();
        Frame(64);
        EXPECT_FLOAT_EQ(sun.intensity, 0.75f) << time;
        Time::timeScale = 0;  // a frame of no time must not make the light not a number
        Frame(3);
        Time::timeScale = 1;
        Frame(1);
        EXPECT_FLOAT_EQ(sun.intensity, 0.75f) << time;
        EXPECT_EQ(Sky(), "NightSky") << time;
    }
}

TEST_F(EnvironmentTest, ParticlesPlayWhileTheObjectMovesAndStopInItsFirstStillFrame) {
    Load(R"({"id": "runner", "components": [{"type": "ParticleSystem", "fields": {"playOnAwake": false}},
                                            {"type": "ParticleOnMove"}]})");
    GameObject& runner = *engine->FindById("runner");
    ParticleSystem& ps = *runner.GetComponent<ParticleSystem>();
    struct Step { float move; bool playing; };
    // The limit lies between 0.005 and 0.011 units per frame; playOnAwake is off, so the loaded
    // scene doesn't start the particles by itself.
    const Step steps[] = {{0, false}, {0.02f, true}, {0.02f, true}, {0.005f, false}, {0.011f, true}};
    for (const Step& s : steps) {
        runner.transform().SetPosition(runner.transform().position() + Vector3{s.move, 0, 0});
        Frame();
        EXPECT_EQ(ps.isPlaying(), s.playing) << s.move;
    }
}

TEST_F(EnvironmentTest, ScrollersShareAMaterialButScrollTheirOwnCopies) {
    Load(R"({"id": "a", "components": [{"type": "Renderer", "fields": {"sharedMaterial": "BeltMat"}},
             {"type": "UVScroller", "fields": {"targetRenderer": "a", "scrollSpeed": 2}}]},
            {"id": "b", "components": [{"type": "Renderer", "fields": {"sharedMaterial": "BeltMat"}},
             {"type": "UVScroller", "fields": {"targetRenderer": "b", "scrollDirection": [1, 0], "scrollSpeed": 0.5}}]},
            {"id": "c", "components": [{"type": "Renderer", "fields": {"sharedMaterial": "BeltMat"}}]},
            {"id": "none", "components": [{"type": "UVScroller"}]})");
    // 128 frames are 2 s: "a" moves 2 * 2 = 4 along its default direction, "b" moves 0.5 * 2 = 1
    // along x.
    Frame(128);
    auto offset = [&](const char* id) {
        return engine->FindById(id)->GetComponent<Renderer>()->sharedMaterial->mainTextureOffset();
    };
    EXPECT_EQ(offset("a"), (Vector2{0, -4})) << "never wrapped";
    EXPECT_EQ(offset("b"), (Vector2{1, 0}));
    EXPECT_EQ(offset("c"), (Vector2{0, 0})) << "the shared material stays still";
    // The scroller on "none" has no target renderer, and that must log neither a warning nor an
    // error.
    for (const LogLine& line : Debug::Lines()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;
}
}  // namespace
