/*
 * Tests how renderers, materials, cameras and particle systems behave inside a running engine.
 * Each test gets a fresh fixture that writes two asset files and starts the engine, then either
 * loads a scene from JSON or builds objects in code. The material tests follow a name from the
 * scene to the material and on to its texture. The particle test steps frames to move scaled time
 * along.
 */
#include <gmock/gmock.h>

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "tests/support/EngineFixture.h"

namespace {
class Render : public EngineTest {
protected:
    void SetUp() override {
        // The materials refer to textures by name: Ground uses Grass, which exists, while Broken
        // names Nope, which textures.json does not define.
        WriteAsset("textures.json", R"({"Grass": {"width": 64, "height": 64}, "Sand": {}})");
        WriteAsset("materials.json", R"({
            "Ground": {"color": [0, 1, 0], "textures": {"_MainTex": "Grass"}, "offsets": {"_MainTex": [0.5, 0]}},
            "Day": {}, "Broken": {"textures": {"_MainTex": "Nope"}}})");
        StartEngine();
    }
};
}  // namespace

TEST_F(Render, AMaterialCopyBelongsToOneRendererAlone) {
    ASSERT_TRUE(engine->LoadSceneFromJson("S", R"({"settings": {"skybox": "Day"}, "objects": [
        {"id": "a", "components": [{"type": "Renderer", "fields": {"sharedMaterial": "Ground"}}]},
        {"id": "b", "components": [{"type": "Renderer", "fields": {"sharedMaterial": "Ground"}}]}]})"));
    Renderer& a = *engine->FindById("a")->GetComponent<Renderer>();
    Renderer& b = *engine->FindById("b")->GetComponent<Renderer>();
    // The first call copies Ground and puts the copy in a's sharedMaterial, so later calls return
    // that same object.
    Material& own = a.material();
    EXPECT_EQ(&a.material(), &own);
    EXPECT_EQ(a.sharedMaterial.TryGet(), &own);
    EXPECT_EQ(own.name, "Ground (Instance)");
    EXPECT_EQ(own.mainTexture()->width, 64);

    own.SetTextureOffset("_MainTex", {0, -3});
    own.SetTexture("_DetailTex", engine->GetAssets().Get<Texture>("Sand"));
    EXPECT_EQ(own.mainTextureOffset(), Vector2(0, -3));
    EXPECT_EQ(own.GetTexture("_DetailTex")->name, "Sand");
    // b still holds the loaded Ground, with its offset of 0.5 and no detail texture.
    EXPECT_EQ(b.sharedMaterial->mainTextureOffset(), Vector2(0.5f, 0));
    EXPECT_EQ(b.sharedMaterial->GetTexture("_DetailTex"), nullptr);
    EXPECT_EQ(RenderSettings::skybox->name, "Day");
}

TEST_F(Render, AMaterialNamingAMissingTextureIsAnError) {
    EXPECT_FALSE(engine->LoadSceneFromJson("S", R"({"objects": [
        {"id": "a", "components": [{"type": "Renderer", "fields": {"sharedMaterial": "Broken"}}]}]})"));
    EXPECT_TRUE(Debug::Contains("materials.json: asset 'Broken': field 'textures': '_MainTex': no textures asset named 'Nope'"));
}

TEST_F(Render, TheMainCameraIsTheFirstEnabledOneTaggedMainCamera) {
    GameObject& untagged = GameObject::Create("Cam");
    untagged.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject& first = GameObject::Create("Main");
    first.tag = "MainCamera";
    Camera& off = first.AddComponent<Camera>();
    off.SetEnabled(false);
    GameObject& second = GameObject::Create("Other");
    second.tag = "MainCamera";
    Camera& on = second.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), &on);
}

TEST_F(Render, AParticleSystemThatDoesNotLoopStopsAfterItsDurationInScaledTime) {
    GameObject& g = GameObject::Create("Blood");
    auto& ps = g.AddComponent<ParticleSystem>();
    EXPECT_TRUE(ps.isPlaying());  // plays on awake
    ps.Stop();
    ps.loop = false;
    ps.duration = 0.25f;
    ps.Play();
    ps.Play();  // already playing: goes on
    // Playing on awake counts one and Play after Stop counts two; the repeated Play adds nothing.
    EXPECT_EQ(ps.playCount(), 2);
    Time::timeScale = 0.5f;
    // At half speed, 0.25 s of scaled time lasts 0.5 s unscaled. With steps of 1/64 s, frame 31
    // reaches about 0.242 and frame 32 exactly 0.25.
    Frame(31);
    EXPECT_TRUE(ps.isPlaying());
    Frame(1);
    EXPECT_FALSE(ps.isPlaying());
}
