/*
 * Checks which strings may name a scene, first by asking IsSceneName directly and then through the
 * engine, where a refused name must leave the active scene in place.
 */
#include "engine/SceneName.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tests/support/EngineFixture.h"

TEST(SceneName, OnlyAPlainFileNameNamesAScene) {
    struct Case {
        std::string name;
        bool scene;
    };
    // The explicit length of 3 keeps the zero byte inside the string; without it the string would
    // end at "a", a valid name. The last two rows sit on either side of the length limit.
    const Case cases[] = {
        {"GamePlay", true},
        {"Level 2", true},
        {"_menu-v1.2", true},
        {"", false},
        {"..", false},
        {"../GamePlay", false},
        {"scenes/GamePlay", false},
        {"/etc/passwd", false},
        {".hidden", false},
        {"-rf", false},
        {" Menu", false},
        {"a\\b", false},
        {"Menu\n", false},
        {"Men\x1b[2Ju", false},
        {std::string("a\0b", 3), false},
        {std::string(kLongestSceneName, 'a'), true},
        {std::string(kLongestSceneName + 1, 'a'), false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsSceneName(c.name), c.scene) << c.name;
}

class SceneNames : public EngineTest {};

TEST_F(SceneNames, ANameThatIsAPathIsRefusedBeforeAnythingIsOpened) {
    StartEngine();
    WriteAsset("scenes/Good.json", R"({"objects": []})");
    ASSERT_TRUE(engine->LoadSceneNow("Good"));
    // A pipe just outside the scenes folder: opening it would wait for a writer for ever.
    ASSERT_EQ(mkfifo((assetsDir / "outside.json").c_str(), 0600), 0);
    Debug::ClearCapture();
    // From the scenes folder this path leads to the pipe, which exists, so the refusal must come
    // from the name alone.
    EXPECT_FALSE(engine->LoadSceneNow("../outside"));
    EXPECT_TRUE(Debug::Contains("Scene '../outside' couldn't be loaded: there is no scene of that name"));
    EXPECT_EQ(engine->ActiveSceneName(), "Good");
}
