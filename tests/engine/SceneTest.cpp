/*
 * Loads scenes and prefabs from JSON and checks the objects they build and the errors they report.
 * Sample supplies one described field of each kind, which the JSON fills by name, and Recorder
 * serves as a target for references. A rejected load must leave the running scene alone, so the
 * failure tests load Good first and look at it again afterwards. The log is cleared before each
 * case, so that a message can be tied to the load that caused it.
 */
#include <gmock/gmock.h>

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/SceneLoader.h"
#include "engine/Schema.h"
#include "tests/engine/Recorder.h"
#include "tests/support/EngineFixture.h"

using ::testing::HasSubstr;

namespace {
// Scenes store the number, so "mood": 1 reads as angry.
enum class Mood : int { calm = 0, angry = 1 };

// Has its own Describe, so a list of waypoints can be read as an array of JSON objects, each
// filled field by field.
struct Waypoint {
    Vector3 at;
    float wait = 0;
    static void Describe(Schema<Waypoint>& s) {
        s.Field("at", &Waypoint::at);
        s.Field("wait", &Waypoint::wait);
    }
};

// Every kind of field the scenes use.
class Sample : public Behaviour {
public:
    // References are written as ids. A component's own id such as "rec.main" fits here, and an
    // object's id also works for the GameObject and Transform references below.
    Ref<Recorder> recorder;
    Ref<GameObject> other;
    Ref<Transform> spot;
    std::vector<Waypoint> route;
    Color tint;
    Mood mood = Mood::calm;
    std::string title = "none";

    // The strings are the names used in scene files, overrides and error messages. They needn't
    // match the members: "_speed" fills speed_, which is private but within reach here.
    static void Describe(Schema<Sample>& s) {
        s.Field("recorder", &Sample::recorder)
            .Field("other", &Sample::other)
            .Field("spot", &Sample::spot)
            .Field("route", &Sample::route)
            .Field("tint", &Sample::tint)
            .Field("mood", &Sample::mood)
            .Field("title", &Sample::title)
            .Field("_speed", &Sample::speed_);
    }
    float speed() const { return speed_; }

private:
    float speed_ = 2;
};
REGISTER_COMPONENT(Sample);

class Scenes : public EngineTest {
protected:
    void SetUp() override {
        StartEngine();
        // Only written here; each test loads it when it needs a running scene. The objects refer
        // to one another by id, and "spot" names both an object and, through it, that object's
        // transform.
        WriteAsset("scenes/Good.json", R"({"objects": [
            {"id": "rec", "name": "Recorder", "components": [{"type": "Recorder", "id": "rec.main", "fields": {"label": "r"}}]},
            {"id": "spot", "transform": {"position": [1, 2, 3]}},
            {"id": "s", "tag": "Player", "layer": 3, "components": [{"type": "Sample", "fields": {
                "recorder": "rec.main", "other": "spot", "spot": "spot", "tint": [1, 0, 0],
                "route": [{"at": [1, 0, 0], "wait": 0.5}], "mood": 1, "title": "hi", "_speed": 4.5}}]}]})");
    }
};
}  // namespace

TEST_F(Scenes, FieldsAndReferencesAreReadFromTheScene) {
    ASSERT_TRUE(engine->LoadSceneNow("Good"));
    EXPECT_EQ(engine->ActiveSceneName(), "Good");
    GameObject& g = *engine->FindById("s");
    EXPECT_EQ(g.tag, "Player");
    EXPECT_EQ(g.layer, 3);
    Sample& s = *g.GetComponent<Sample>();
    EXPECT_EQ(s.recorder->label, "r");
    EXPECT_EQ(s.other.TryGet(), engine->FindById("spot"));
    EXPECT_EQ(s.spot->position(), Vector3(1, 2, 3));
    ASSERT_EQ(s.route.size(), 1u);
    EXPECT_EQ(s.route[0].wait, 0.5f);
    // The scene gives three numbers, so alpha takes its default of 1.
    EXPECT_EQ(s.tint, Color(1, 0, 0, 1));
    EXPECT_EQ(s.mood, Mood::angry);
    EXPECT_EQ(s.speed(), 4.5f);
    // Goes through the same described names as loading. A name that isn't described returns false.
    EXPECT_TRUE(SetFieldByName(s, "_speed", 0.0));
    EXPECT_EQ(s.speed(), 0.0f);
    EXPECT_FALSE(SetFieldByName(s, "_nope", 1));
}

// One malformed scene. The message need only be part of the logged line, so some cases leave out
// the file and object in front.
struct BadScene {
    const char* what;
    const char* objects;  // the "objects" array
    const char* message;
};

TEST_F(Scenes, AMalformedSceneIsRejectedWithOneClearErrorAndTheCurrentSceneStays) {
    // 200000 nested arrays, far beyond the 64 levels allowed, so the reader must give up early
    // instead of following them down. The string has to outlive the table, which keeps only a
    // pointer to its text.
    const std::string deep = R"([{"id": "a", "components": [{"type": "Sample", "fields": {"title": )" +
                             std::string(200000, '[') + std::string(200000, ']') + "}}]}]";
    // The number cases fail at different stages. 1e400 is too large even for a double, so parsing
    // itself fails; 1e39 fits a double but not a float, whose limit is about 3.4e38, so the field
    // rejects it. 18446744073709551615 is 2^64 - 1, beyond a signed 64-bit integer. Layer 32 is
    // the first value past the allowed 0..31.
    const BadScene cases[] = {
        {"unknown type", R"([{"id": "a", "components": [{"type": "Nope"}]}])", "Bad.json: object 'a': unknown component type 'Nope'"},
        {"unknown field", R"([{"id": "a", "components": [{"type": "Sample", "fields": {"speeed": 1}}]}])",
         "Bad.json: object 'a': component 'Sample', field 'speeed': Sample has no such field"},
        {"wrong type", R"([{"id": "a", "components": [{"type": "Sample", "fields": {"title": 3}}]}])",
         "Bad.json: object 'a': component 'Sample', field 'title': expected a string, got 3"},
        {"dangling reference", R"([{"id": "a", "components": [{"type": "Sample", "fields": {"other": "ghost"}}]}])",
         "Bad.json: object 'a': component 'Sample', field 'other': no object with id 'ghost'"},
        {"reference to the wrong kind", R"([{"id": "a", "components": [{"type": "Sample", "fields": {"recorder": "a"}}]}])",
         "field 'recorder': object 'a' has no Recorder"},
        {"duplicate id", R"([{"id": "a"}, {"id": "a"}])", "Bad.json: object 'a': duplicate id"},
        {"missing id", R"([{"name": "x"}])", "Bad.json: object '#0': 'id' must be a non-empty string"},
        {"unknown object key", R"([{"id": "a", "colour": 1}])", "Bad.json: object 'a': unknown key 'colour'"},
        {"dangling parent", R"([{"id": "a", "parent": "b"}])", "Bad.json: object 'a': field 'parent': no object with id 'b'"},
        {"parent loop", R"([{"id": "a", "parent": "b"}, {"id": "b", "parent": "a"}])", "its parents form a loop"},
        {"bad vector", R"([{"id": "a", "transform": {"position": [1, 2]}}])", "Bad.json: object 'a': transform: expected [x, y, z]"},
        {"bad nested field", R"([{"id": "a", "components": [{"type": "Sample", "fields": {"route": [{"wait": "x"}]}}]}])",
         "field 'route': [0]: field 'wait': expected a number"},
        {"missing prefab", R"([{"id": "a", "prefab": "nothing"}])", "Bad.json: object 'a': no prefab named 'nothing'"},
        {"number past a double", R"([{"id": "a", "transform": {"position": [1e400, 0, 0]}}])",
         "Bad.json: not valid JSON at objects[0] (id 'a').transform.position[0]: number overflow parsing '1e400'"},
        {"number past a float", R"([{"id": "a", "components": [{"type": "Sample", "fields": {"_speed": -1e39}}]}])",
         "Bad.json: object 'a': component 'Sample', field '_speed': -1e+39 is out of range"},
        {"vector past a float", R"([{"id": "a", "transform": {"scale": [1, 1e39, 1]}}])",
         "Bad.json: object 'a': transform: 1e+39 is out of range"},
        {"integer past 64 bits", R"([{"id": "a", "components": [{"type": "Sample", "fields": {"mood": 18446744073709551615}}]}])",
         "Bad.json: object 'a': component 'Sample', field 'mood': 18446744073709551615 is out of range"},
        {"layer out of range", R"([{"id": "ladder", "layer": 32}])", "Bad.json: object 'ladder': field 'layer': must be in 0..31"},
        {"layer not an integer", R"([{"id": "a", "layer": "Water"}])",
         "Bad.json: object 'a': field 'layer': expected an integer, got \"Water\""},
        {"tag not a string", R"([{"id": "a", "tag": 5}])", "Bad.json: object 'a': field 'tag': expected a string, got 5"},
        {"nested too deep", deep.c_str(),
         "Bad.json: not valid JSON at objects[0] (id 'a').components[0].fields.title[0][0]...: nested deeper than 64 levels"},
    };
    ASSERT_TRUE(engine->LoadSceneNow("Good"));
    // Would turn empty if a failed load had torn the old scene down, even if the scene's name had
    // stayed the same.
    Ref<GameObject> kept = engine->FindById("s");
    for (const BadScene& c : cases) {
        Debug::ClearCapture();
        // Doubled braces come out of fmt as single ones. Braces inside the inserted objects are
        // left as they are.
        EXPECT_FALSE(engine->LoadSceneFromJson("Bad", fmt::format(R"({{"objects": {}}})", c.objects))) << c.what;
        auto lines = Debug::Lines();
        // Exactly one line: a failure must not be reported again by an outer layer. ASSERT stops
        // here before lines[0] could be read from an empty list.
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_EQ(lines[0].level, LogLevel::Error);
        EXPECT_THAT(lines[0].text, HasSubstr(c.message)) << c.what;
        EXPECT_TRUE(kept) << c.what;
        EXPECT_EQ(engine->ActiveSceneName(), "Good");
    }
    Debug::ClearCapture();
    // Text that isn't JSON at all and a scene without a file must leave the running scene in place
    // too.
    EXPECT_FALSE(engine->LoadSceneFromJson("Bad", "{not json"));
    EXPECT_TRUE(Debug::Contains("Bad.json: not valid JSON"));
    EXPECT_FALSE(engine->LoadSceneNow("NoSuchScene"));
    EXPECT_TRUE(Debug::Contains("Scene 'NoSuchScene' couldn't be loaded: there is no scene of that name"));
    EXPECT_TRUE(kept);
}

TEST_F(Scenes, AnOverrideMeetingAMalformedPrefabComponentIsRejectedNamingIt) {
    struct Case {
        const char* what;
        const char* components;  // the prefab root's
        const char* message;
    };
    // Each message holds the row's index in the file name, Odd0 to Odd2, so moving a row means
    // changing its message. The errors name the prefab's file but the object 'p' that uses it.
    const Case cases[] = {
        {"type not a string", R"([{"type": 5}])", "prefabs/Odd0.json: object 'p': 'type' must be a non-empty string"},
        {"fields not an object", R"([{"type": "Sample", "fields": [1]}])",
         "prefabs/Odd1.json: object 'p': component 'Sample', expected an object of fields, got [1]"},
        {"components not an array", R"("Sample")", "prefabs/Odd2.json: object 'p': 'components' must be an array"},
    };
    ASSERT_TRUE(engine->LoadSceneNow("Good"));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // Each case gets a prefab file of its own, so none depends on what an earlier one loaded.
        WriteAsset(fmt::format("prefabs/Odd{}.json", i),
                   fmt::format(R"({{"objects": [{{"id": "root", "components": {}}}]}})", c.components));
        Debug::ClearCapture();
        // The override targets the Sample on the prefab's root, so applying it has to search the
        // malformed components. The load must report them instead of stumbling over their shape.
        EXPECT_FALSE(engine->LoadSceneFromJson(
            "Bad", fmt::format(R"({{"objects": [{{"id": "p", "prefab": "Odd{}",
                "overrides": {{"root": {{"components": {{"Sample": {{"title": "x"}}}}}}}}}}]}})",
                               i)))
            << c.what;
        auto lines = Debug::Lines();
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_THAT(lines[0].text, HasSubstr(c.message)) << c.what;
        EXPECT_EQ(engine->ActiveSceneName(), "Good");
    }
}

TEST_F(Scenes, OneLoadCreatesAtMostTheCapOfObjects) {
    // Eight prefabs, each holding four copies of the next: 21845 objects from one.
    for (int i = 0; i < 8; ++i) {
        std::string objects = R"({"id": "root"})";
        // The test on i leaves Fan7 without children, as there is no Fan8. The eight levels then
        // hold 1 + 4 + 16 and so on up to 16384 objects, 21845 in all.
        for (int k = 0; i < 7 && k < 4; ++k)
            objects += fmt::format(R"(, {{"id": "c{}", "parent": "root", "prefab": "Fan{}"}})", k, i + 1);
        WriteAsset(fmt::format("prefabs/Fan{}.json", i), fmt::format(R"({{"objects": [{}]}})", objects));
    }
    // Builds a scene of the given number of plain objects with distinct ids, so that only the
    // count can make it fail.
    auto flat = [](size_t count) {
        std::string objects;
        for (size_t i = 0; i < count; ++i) objects += fmt::format(R"({}{{"id": "o{}"}})", i ? ", " : "", i);
        return fmt::format(R"({{"objects": [{}]}})", objects);
    };
    struct Case {
        const char* what;
        std::string scene;
        bool loads;
    };
    // The first row shows that objects from nested prefabs count towards the cap, though the scene
    // itself lists just one. The other two test the limit from both sides: 10001 is refused and
    // 10000 loads.
    const Case cases[] = {
        {"prefabs fanning out", R"({"objects": [{"id": "fan", "prefab": "Fan0"}]})", false},
        {"one object past the cap", flat(kMaxObjectsPerLoad + 1), false},
        {"the cap", flat(kMaxObjectsPerLoad), true},
    };
    for (const Case& c : cases) {
        Debug::ClearCapture();
        EXPECT_EQ(engine->LoadSceneFromJson("Many", c.scene), c.loads) << c.what;
        EXPECT_EQ(Debug::Contains("one load may create at most 10000 objects"), !c.loads) << c.what;
    }
    auto* fan = engine->GetAssets().Get<Prefab>("Fan0");
    ASSERT_NE(fan, nullptr);
    // Instantiating at run time has the same cap, but reports it by throwing to the caller, where
    // a scene load logs the error and returns false.
    EXPECT_THROW(Instantiate(*fan), SceneError);
}

TEST_F(Scenes, PrefabsAreInstantiatedWithOverridesAndOwnIds) {
    // Here "hand" names an object of the prefab itself, so each copy must end up pointing at its
    // own hand.
    WriteAsset("prefabs/Guard.json", R"({"objects": [
        {"id": "root", "components": [{"type": "Sample", "fields": {"other": "hand", "title": "guard"}}]},
        {"id": "hand", "parent": "root", "transform": {"position": [0, 1, 0]},
         "components": [{"type": "Recorder", "fields": {"label": "hand"}}]}]})");
    // The overrides are keyed by the ids inside the prefab, then by component type. The value
    // "post" is an object of the scene, which the prefab knows nothing about.
    WriteAsset("scenes/Yard.json", R"({"objects": [
        {"id": "post"},
        {"id": "guard.1", "prefab": "Guard", "transform": {"position": [5, 0, 0]},
         "overrides": {"root": {"components": {"Sample": {"spot": "post"}}},
                       "hand": {"components": {"Recorder": {"label": "left"}}}}},
        {"id": "guard.2", "prefab": "Guard"}]})");
    ASSERT_TRUE(engine->LoadSceneNow("Yard"));
    GameObject& g1 = *engine->FindById("guard.1");
    Sample& s1 = *g1.GetComponent<Sample>();
    // The scene gives no name, so the copy takes the prefab's.
    EXPECT_EQ(g1.name, "Guard");
    // The root takes the id of the scene entry. Objects below it get that id, a slash and their
    // own, which keeps two copies of one prefab apart.
    EXPECT_EQ(s1.other.TryGet(), engine->FindById("guard.1/hand"));
    EXPECT_EQ(s1.spot.TryGet(), &engine->FindById("post")->transform());
    // The hand sits at (0, 1, 0) under a root placed at (5, 0, 0), which adds up to (5, 1, 0).
    EXPECT_EQ(s1.other->transform().position(), Vector3(5, 1, 0));
    EXPECT_EQ(s1.other->GetComponent<Recorder>()->label, "left");
    Sample& s2 = *engine->FindById("guard.2")->GetComponent<Sample>();
    EXPECT_EQ(s2.other.TryGet(), engine->FindById("guard.2/hand"));
    // Still the prefab's own label: the override on the first guard must not leak into the prefab
    // or its other copies.
    EXPECT_EQ(s2.other->GetComponent<Recorder>()->label, "hand");

    // At run time too, with the pose set before Awake.
    auto* prefab = engine->GetAssets().Get<Prefab>("Guard");
    ASSERT_NE(prefab, nullptr);
    GameObject& g3 = Instantiate(*prefab, Vector3(0, 0, 9), Quaternion::identity());
    EXPECT_TRUE(g3.activeInHierarchy());
    // The given pose applies to the root, and the hand follows: (0, 0, 9) plus its local (0, 1,
    // 0).
    EXPECT_EQ(g3.GetComponent<Sample>()->other->transform().position(), Vector3(0, 1, 9));

    // An id the prefab doesn't hold names an object of the running scene.
    WriteAsset("prefabs/Lookout.json", R"({"objects": [{"id": "root", "components": [
        {"type": "Sample", "fields": {"spot": "post"}}]}]})");
    auto* lookout = engine->GetAssets().Get<Prefab>("Lookout");
    ASSERT_NE(lookout, nullptr);
    // Relies on Yard still being the running scene, since that is where "post" is found.
    EXPECT_EQ(Instantiate(*lookout).GetComponent<Sample>()->spot.TryGet(), &engine->FindById("post")->transform());
}
