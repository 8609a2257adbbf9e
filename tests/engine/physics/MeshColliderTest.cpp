/*
 * Writes a one-object scene as JSON for each case, loads it and casts one ray straight down, so a
 * mesh collider's fields are followed all the way from scene data to a hit point or a logged
 * error.
 */
#include <gtest/gtest.h>

#include "engine/Debug.h"
#include "engine/physics/Physics.h"
#include "tests/support/EngineFixture.h"

namespace {
class LevelGeometry : public EngineTest {};
}  // namespace

TEST_F(LevelGeometry, BoxesAndTrianglesFromSceneDataBlockRays) {
    // The object stands at y = 3; heights are world heights.
    struct Case { const char* what; const char* fields; bool hit; float height; const char* error; };
    // The box is centred at local y 1 and is 2 high, so its top is at 3 + 2 = 5; the triangle lies
    // flat at local y 0, so it is met at 3.
    for (Case c : {Case{"a box list", R"({"boxes": [{"center": [0, 1, 0], "size": [4, 2, 4]}]})", true, 5, nullptr},
                   Case{"a triangle list", R"({"vertices": [[-5, 0, -5], [5, 0, -5], [0, 0, 5]], "triangles": [0, 2, 1]})",
                        true, 3, nullptr},
                   Case{"an index outside the vertices", R"({"vertices": [[-5, 0, -5], [5, 0, -5], [0, 0, 5]], "triangles": [0, 2, 7]})",
                        false, 0, "triangle index 7 is outside the 3 vertices"}}) {
        // A fresh engine and an empty log keep the colliders and messages of the case before out
        // of this one.
        engine.reset();
        Debug::ClearCapture();
        StartEngine();
        WriteAsset("scenes/Level.json", std::string(R"({"objects": [{"id": "ground", "transform": {"position": [0, 3, 0]},
            "components": [{"type": "MeshCollider", "fields": )") + c.fields + "}]}]}");
        ASSERT_TRUE(engine->LoadSceneNow("Level")) << c.what;
        RaycastHit hit;
        EXPECT_EQ(Physics::Raycast({0, 20, 0}, {0, -1, 0}, hit), c.hit) << c.what;
        if (c.hit) {
            EXPECT_NEAR(hit.point.y, c.height, 1e-3f) << c.what;
        }
        if (c.error) {
            EXPECT_TRUE(Debug::Contains(c.error)) << c.what;
        }
    }
}
