/*
 * Checks that a rect's anchored position and its world position describe the same place, with the
 * parent's offset and scale applied between them. Positions are written through either side and
 * read back through the other, and a tween to a world point is followed to its end.
 */
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTween.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ExpectNear.h"

namespace {
class RectPosition : public EngineTest {
protected:
    void SetUp() override { StartEngine(); }
};
}  // namespace

TEST_F(RectPosition, AnchoredPositionAndWorldPositionAreOnePlaceInTheParent) {
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.transform().SetPosition({100, 50, 0});
    canvas.transform().SetLocalScale({2, 2, 1});
    GameObject& coin = GameObject::Create("Coin");
    coin.transform().SetParent(&canvas.transform(), false);
    RectTransform& rect = coin.AddComponent<RectTransform>();

    rect.anchoredPosition = {10, -5};
    // The parent's scale applies before its offset: 100 + 10 * 2 = 120 and 50 - 5 * 2 = 40.
    ExpectNear(rect.position(), Vector3{120, 40, 0});

    rect.SetPosition({140, 70, 0});
    // The same sum backwards: (140 - 100) / 2 = 20 and (70 - 50) / 2 = 10.
    ExpectNear(rect.anchoredPosition, Vector2{20, 10});
    ExpectNear(coin.transform().position(), Vector3{140, 70, 0});
}

TEST_F(RectPosition, AWorldMoveLandsOnTheTargetsWorldPoint) {
    GameObject& from = GameObject::Create("From");
    RectTransform& coin = from.AddComponent<RectTransform>();
    GameObject& panel = GameObject::Create("Panel");
    panel.transform().SetPosition({-300, 200, 0});
    GameObject& to = GameObject::Create("Target");
    to.transform().SetParent(&panel.transform(), false);
    RectTransform& target = to.AddComponent<RectTransform>();
    target.anchoredPosition = {40, 40};

    // The target's world point is (-300 + 40, 200 + 40) = (-260, 240). The coin has no parent, so
    // its anchored position ends on those same numbers.
    UiTween::Move(coin, target.position(), 0.5f).SetEase(Ease::Linear);
    Frame(16);
    // Sixteen frames are half of the half second, and with linear easing that is half of the way.
    ExpectNear(coin.anchoredPosition, Vector2{-130, 120});
    Frame(16);
    EXPECT_EQ(coin.anchoredPosition, (Vector2{-260, 240}));
}
