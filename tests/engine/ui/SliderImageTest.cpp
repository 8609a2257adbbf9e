/*
 * Checks the limits that sliders and images put on their values, whether those are set in code or
 * read from a scene. For the slider it also checks when listeners are told of a change.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "tests/support/EngineFixture.h"

using ::testing::ElementsAre;

namespace {
class Widgets : public EngineTest {
protected:
    void SetUp() override { StartEngine(); }
};
}  // namespace

TEST_F(Widgets, SliderClampsEveryWriteAndNotifiesOnlyOnChange) {
    Slider& slider = GameObject::Create("Health").AddComponent<Slider>();
    slider.SetMaxValue(10);
    std::vector<float> heard;
    slider.onValueChanged.AddListener(Listener<float>([&](float v) { heard.push_back(v); }));

    struct Write {
        float value;
        float stored;
        bool notified;
    };
    // The rows build on each other, since the slider keeps its value between them. Writing 15
    // stores 10 and notifies; writing 12 then clamps to 10 again, which is no change and stays
    // silent. NaN must not be stored either.
    for (Write w : {Write{5, 5, true}, {5, 5, false}, {15, 10, true}, {12, 10, false}, {-3, 0, true}, {-5, 0, false}, {std::nanf(""), 0, false}}) {
        heard.clear();
        slider.SetValue(w.value);
        EXPECT_EQ(slider.value(), w.stored) << w.value;
        EXPECT_EQ(heard.size(), w.notified ? 1u : 0u) << w.value;
    }

    heard.clear();
    slider.SetValueWithoutNotify(8);
    EXPECT_EQ(slider.value(), 8);
    // The silent write left 8, so lowering the maximum to 4 changes the value and notifies once.
    // That 4 is the only entry, as the 8 was never announced.
    slider.SetMaxValue(4);  // the range moved under the value
    EXPECT_EQ(slider.value(), 4);
    EXPECT_THAT(heard, ElementsAre(4.0f));
}

TEST_F(Widgets, SceneValuesAreClampedToTheSceneRange) {
    // The value is listed ahead of its range, yet 7 must end up as 3, the scene's own maximum. The
    // colour gives three parts and its alpha becomes 1.
    ASSERT_TRUE(engine->LoadSceneFromJson("S", R"({"objects": [{"id": "s", "components": [
        {"type": "Slider", "fields": {"value": 7, "minValue": 1, "maxValue": 3}},
        {"type": "Image", "fields": {"fillAmount": 0.25, "color": [1, 0, 0]}}]}]})"));
    GameObject& g = *engine->FindById("s");
    EXPECT_EQ(g.GetComponent<Slider>()->value(), 3);
    EXPECT_EQ(g.GetComponent<Image>()->fillAmount(), 0.25f);
    EXPECT_EQ(g.GetComponent<Image>()->color, Color(1, 0, 0, 1));
}

TEST_F(Widgets, ImageFillStaysBetweenZeroAndOne) {
    Image& bar = GameObject::Create("Bar").AddComponent<Image>();
    // NaN compares false with both limits, so a clamp built on comparisons alone could let it
    // through; here it has to become 0.
    for (auto [in, out] : {std::pair{0.444f, 0.444f}, {1.5f, 1.0f}, {-0.1f, 0.0f}, {std::nanf(""), 0.0f}, {1.0f, 1.0f}}) {
        bar.SetFillAmount(in);
        EXPECT_EQ(bar.fillAmount(), out) << in;
    }
}
