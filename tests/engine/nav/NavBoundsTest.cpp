/*
 * Loads a level with one value far out of range per case and expects the navigation mesh to be
 * refused with a single log line. The load itself still succeeds. The cases fill one JSON scene, a
 * box with a surface, and differ in position, size or navigation settings.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "engine/Debug.h"
#include "engine/nav/NavMesh.h"
#include "tests/support/EngineFixture.h"

using ::testing::HasSubstr;

using NavBounds = EngineTest;

TEST_F(NavBounds, AbsurdBoundsAreRefusedWithALineAndNoMesh) {
    struct Case {
        const char* what;
        const char* position;    // the walkable box's
        const char* size;
        const char* navigation;  // the scene's navigation settings
        const char* error;
    };
    // Cells are the extent over the cell size: 1e30 / 0.2 = 5e30. The second floor ends at 3e38 +
    // 1.5e38 = 4.5e38, past the largest float. A climb counts in cell heights: 1e30 / 0.1 = 1e31.
    const Case cases[] = {
        {"a floor 1e30 wide", "[0, 0, 0]", "[1e30, 1, 1e30]", "{}",
         "the level needs 5e+30 cells across x (cell size 0.2, height 0.1); at most 4096"},
        {"a floor out past a float", "[3e38, 0, 0]", "[3e38, 1, 20]", "{}", "the level's bounds are not finite"},
        {"cells too fine to count", "[0, 0, 0]", "[20, 1, 20]", R"({"cellSize": 1e-30})",
         "the level needs 2e+31 cells across x (cell size 1e-30, height 0.1); at most 4096"},
        {"a climb past the span limit", "[0, 0, 0]", "[20, 1, 20]", R"({"maxClimb": 1e30})",
         "the level needs 1e+31 cells for the agent's climb (cell size 0.2, height 0.1); at most 8191"},
    };
    StartEngine();
    for (const Case& c : cases) {
        // Drops the lines of the case before, so the count below is this load's alone.
        Debug::ClearCapture();
        ASSERT_TRUE(engine->LoadSceneFromJson(
            "Level", fmt::format(R"({{"settings": {{"navigation": {}}}, "objects": [{{"id": "floor",
                "transform": {{"position": {}}}, "components": [{{"type": "BoxCollider", "fields": {{"size": {}}}}},
                {{"type": "NavMeshSurface"}}]}}]}})",
                                 c.navigation, c.position, c.size)))
            << c.what;
        EXPECT_FALSE(NavMesh::IsBuilt()) << c.what;
        ASSERT_EQ(Debug::Lines().size(), 1u) << c.what;
        EXPECT_THAT(Debug::Lines()[0].text, HasSubstr(std::string("The navigation mesh couldn't be built: ") + c.error))
            << c.what;
    }
}
