#include <gtest/gtest.h>

#include "tests/gameplay/PlayerFixture.h"

// The shown model's limb hangs loose through a stagger or a death and is back in its scene
// pose once the recovery or the respawn has switched the animator on again.
TEST_F(PlayerTest, LimbsTakeTheirPoseAgainAfterAStaggerAndAfterARespawn) {
    for (bool death : {false, true}) {
        const char* what = death ? "death" : "stagger";
        Build();
        Transform& limb = limbs[0]->transform();
        death ? Kill() : Strike();
        Seconds(2);
        EXPECT_LT(limb.localPosition().y, 1.0f) << what;  // fallen
        Seconds(1);  // the recovery (2.5 s) or the respawn (2.5 s) is over
        EXPECT_NEAR((limb.localPosition() - Vector3{0.3f, 1.2f, 0}).magnitude(), 0, 1e-4f) << what;
        EXPECT_NEAR(Quaternion::Angle(limb.localRotation(), Quaternion::identity()), 0, 0.01f) << what;
    }
}
