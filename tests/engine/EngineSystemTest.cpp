/*
 * Registers a system that throws in its hooks on demand, then checks that the engine logs one line
 * per failure and still gives later systems their turn. A tween serves as the later system.
 */
#include <gmock/gmock.h>

#include <stdexcept>

#include "engine/EngineSystem.h"
#include "engine/tween/Tween.h"
#include "tests/support/EngineFixture.h"

using ::testing::EndsWith;

namespace {
// Fails in each of its turns while `failing`; its place comes before the tweens'.
class FailingSystem : public EngineSystem {
public:
    // Static because the engine creates the system from its registration and the test holds no
    // instance to switch.
    static inline bool failing = false;
    void FrameStart() override { Fail(); }
    void BeforeLateUpdate() override { Fail(); }
    void SceneLoaded(const nlohmann::json&) override { Fail(); }

private:
    static void Fail() {
        if (failing) throw std::runtime_error("broken");
    }
};
REGISTER_ENGINE_SYSTEM(FailingSystem, SystemSlot::Services);

class EngineSystems : public EngineTest {
protected:
    // Runs even when an ASSERT ends the test early, so the failure cannot leak into another test.
    ~EngineSystems() override { FailingSystem::failing = false; }
};
}  // namespace

TEST_F(EngineSystems, AFailingTurnIsOneLineNamingSystemAndHookAndLaterSystemsStillTakeTheirs) {
    StartEngine();
    float value = 0;
    // With a duration of 0, a single turn is enough to bring the value to 1.
    Tween::To<float>([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0);
    FailingSystem::failing = true;
    Debug::ClearCapture();
    Frame();
    EXPECT_EQ(value, 1.0f);  // the tweens took their turn after the failed one
    ASSERT_TRUE(engine->LoadSceneFromJson("Empty", R"({"objects": []})"));
    auto lines = Debug::Lines();
    // Two failures come from the frame and one from the scene load.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_THAT(lines[0].text, EndsWith("broken in FailingSystem.FrameStart"));
    EXPECT_THAT(lines[1].text, EndsWith("broken in FailingSystem.BeforeLateUpdate"));
    EXPECT_THAT(lines[2].text, EndsWith("broken in FailingSystem.SceneLoaded"));
}
