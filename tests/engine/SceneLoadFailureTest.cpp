/*
 * Makes loads fail through broken JSON, an absent scene and a name that is a path, and checks
 * after each that the failure count rises by one, the error is kept and the good scene stays
 * active.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/support/EngineFixture.h"

class SceneLoadFailures : public EngineTest {};

TEST_F(SceneLoadFailures, EveryFailedLoadIsCountedWithItsErrorLine) {
    StartEngine();
    WriteAsset("scenes/Good.json", R"({"objects": []})");
    WriteAsset("scenes/Broken.json", "{");
    ASSERT_TRUE(engine->LoadSceneNow("Good"));
    EXPECT_EQ(engine->LoadsFailed(), 0);
    struct Case {
        std::string scene;
        bool requested;  // at the end of a frame, else at once
        std::string error;
    };
    const Case cases[] = {
        {"Broken", true, "Scene 'Broken' couldn't be loaded: Broken.json: not valid JSON"},
        {"Missing", false, "Scene 'Missing' couldn't be loaded: there is no scene of that name"},
        {"../Good", true, "Scene '../Good' couldn't be loaded: there is no scene of that name"},
    };
    int failed = 0;
    for (const Case& c : cases) {
        if (c.requested) {
            // A requested load waits for the end of the frame, so its outcome can be read only
            // after Frame.
            engine->RequestSceneLoad(c.scene);
            Frame();
        } else {
            engine->LoadSceneNow(c.scene);
        }
        EXPECT_EQ(engine->LoadsFailed(), ++failed) << c.scene;
        // Position 0 means the error starts with this text; what follows is left open.
        EXPECT_EQ(engine->LastLoadError().find(c.error), 0u) << engine->LastLoadError();
        EXPECT_EQ(engine->ActiveSceneName(), "Good");
    }
}
