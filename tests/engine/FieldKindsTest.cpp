/*
 * Loads a component whose fields are a map and a self-reading type, and checks both the values and
 * the error text for wrong JSON. The component's Describe links JSON names to members, and a bad
 * field makes the whole scene load return false.
 */
#include <gmock/gmock.h>

#include <cstdio>
#include <map>

#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "tests/support/EngineFixture.h"

namespace {
// A value that reads itself: "3x4".
struct Size {
    int w = 0, h = 0;
    static void ReadJson(const Json& j, Size& out, FieldResolver&) {
        // The string check comes first, since get<std::string>() on another JSON type would throw
        // the library's own error instead of a FieldError.
        if (!j.is_string() || std::sscanf(j.get<std::string>().c_str(), "%dx%d", &out.w, &out.h) != 2)
            throw FieldError("expected \"WxH\"");
    }
};

class Tables : public Behaviour {
public:
    std::map<std::string, float> speeds;
    Size size;
    static void Describe(Schema<Tables>& s) {
        s.Field("speeds", &Tables::speeds).Field("size", &Tables::size);
        s.Method("Scale", &Tables::Scale);
    }
    // Empty because only its parameter type matters to the argument check.
    void Scale(float) {}
};
REGISTER_COMPONENT(Tables);

class FieldKinds : public EngineTest {
protected:
    void SetUp() override { StartEngine(); }
    bool Load(const char* fields) {
        // fmt turns doubled braces into single ones, so only the inner {} takes the caller's
        // fields object.
        return engine->LoadSceneFromJson(
            "S", fmt::format(R"({{"objects": [{{"id": "t", "components": [{{"type": "Tables", "fields": {}}}]}}]}})", fields));
    }
};
}  // namespace

TEST_F(FieldKinds, MapsByNameAndSelfReadingValuesComeFromTheScene) {
    ASSERT_TRUE(Load(R"({"speeds": {"walk": 2, "run": 5.5}, "size": "3x4"})"));
    Tables& t = *engine->FindById("t")->GetComponent<Tables>();
    EXPECT_EQ(t.speeds, (std::map<std::string, float>{{"walk", 2}, {"run", 5.5f}}));
    EXPECT_EQ(t.size.h, 4);

    // Errors are built from the outside in: the field's name, then the map key where there is one,
    // then what was expected.
    for (auto [fields, message] : {std::pair{R"({"speeds": {"walk": "fast"}})", "field 'speeds': 'walk': expected a number"},
                                   {R"({"speeds": [1]})", "field 'speeds': expected an object of name -> value"},
                                   {R"({"size": "big"})", "field 'size': expected \"WxH\""}}) {
        Debug::ClearCapture();
        EXPECT_FALSE(Load(fields)) << fields;
        EXPECT_TRUE(Debug::Contains(message)) << fields;
    }
}

TEST(MethodArguments, AnArgumentIsCheckedAgainstTheParameterWithoutACall) {
    // Looked up through the registry alone, so no engine, scene or instance is needed.
    const MethodInfo* scale = ComponentRegistry::Find("Tables")->FindMethod("Scale");
    EXPECT_NO_THROW(scale->checkArgument(Json(2.5)));
    EXPECT_THROW(scale->checkArgument(Json("x")), FieldError);
}
