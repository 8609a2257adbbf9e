/*
 * Checks the screen where characters are browsed, bought, unlocked by an ad and chosen. A scene
 * template is filled with a character list, written as an asset and loaded, and the tests then
 * work the screen through its buttons. Each step is judged by a short text that tells which model
 * stands and which controls show, along with the coin balance. Toasts and scene requests are
 * caught through the event manager, and the final choice and unlocks are read from the
 * preferences.
 */
#include <functional>

#include "core/EventManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frontend/Coin/coins.h"
#include "frontend/UIManagers/CharacterSelection.h"
#include "tests/support/EngineFixture.h"

namespace {
// The stand with three characters priced 0, 300 and 2000, and its screen switched off.
constexpr const char* kStand = R"({"objects": [
    {"id": "stand", "transform": {"position": [1, 0, 3], "rotation": [0, 180, 0]}},
    {"id": "c0", "active": false}, {"id": "c1", "active": false}, {"id": "c2", "active": false},
    {"id": "prev", "components": [{"type": "Button"}]}, {"id": "next", "components": [{"type": "Button"}]},
    {"id": "select", "components": [{"type": "Button"}]}, {"id": "buy", "components": [{"type": "Button"}]},
    {"id": "ad", "components": [{"type": "Button"}]}, {"id": "back", "components": [{"type": "Button"}]},
    {"id": "lock"}, {"id": "price"}, {"id": "price.text", "components": [{"type": "Text"}]},
    {"id": "screen", "active": false, "components": [{"type": "CharacterSelection", "fields": {"previousBtn": "prev",
        "nextBtn": "next", "selectBtn": "select", "buyBtn": "buy", "getCharacterByAdsBtn": "ad", "BackBtn": "back",
        "lockIcon": "lock", "pricePanel": "price", "text": "price.text", "charactermaterial": "Skin",
        "Characterposition": "stand", "characters": CHARACTERS}}]}]})";
// Takes the place of the CHARACTERS mark in the template. The browsing test depends on these
// prices: 299 coins fall one short of c1, and 300 pay for it exactly.
constexpr const char* kThree = R"([{"character": "c0", "characterTexture": "T0", "price": 0},
    {"character": "c1", "characterTexture": "T1", "price": 300},
    {"character": "c2", "characterTexture": "T2", "price": 2000}])";

class CharacterScreen : public EngineTest {
protected:
    void SetUp() override {
        WriteAsset("textures.json", R"({"T0": {}, "T1": {}, "T2": {}})");
        WriteAsset("materials.json", R"({"Skin": {}})");
        StartEngine();
        EventManager::OnShowText.Add({this, &CharacterScreen::Heard});
        EventManager::OnLoadScene.Add({this, &CharacterScreen::Asked});
    }
    // The events are static and outlast the fixture, so a listener left behind would point at a
    // destroyed object. Removal needs the same object and method pair that was added.
    void TearDown() override {
        EventManager::OnShowText.Remove({this, &CharacterScreen::Heard});
        EventManager::OnLoadScene.Remove({this, &CharacterScreen::Asked});
    }
    void Load(const std::string& characters = kThree) {
        std::string scene = kStand;
        // The search is case-sensitive, so it passes over the lower-case "characters" key and
        // finds the mark; 10 is the length of the mark.
        scene.replace(scene.find("CHARACTERS"), 10, characters);
        WriteAsset("scenes/Menu.json", scene);
        ASSERT_TRUE(engine->LoadSceneNow("Menu"));
    }
    GameObject& Object(const char* id) { return *engine->FindById(id); }
    CharacterSelection& Screen() { return *Object("screen").GetComponent<CharacterSelection>(); }
    void Press(const char* id) { ASSERT_TRUE(Object(id).GetComponent<Button>()->Press()) << id; }
    // Which model stands, and which of lock, buy, ad and select show.
    std::string Stand() {
        // For example, "c1 1110" means that the second model stands, with lock, buy and ad shown
        // and select hidden. Two models standing at once would read "c0c1", so the text also
        // catches a model that was not put away.
        std::string s;
        for (const char* id : {"c0", "c1", "c2"})
            if (Object(id).activeSelf()) s += id;
        s += ' ';
        for (const char* id : {"lock", "buy", "ad", "select"}) s += Object(id).activeSelf() ? '1' : '0';
        return s;
    }
    void Heard(const std::string& text) { toasts.push_back(text); }
    void Asked(const std::string& scene) { loads.push_back(scene); }
    std::vector<std::string> toasts, loads;
};
}  // namespace

TEST_F(CharacterScreen, BrowseBuyUnlockByAdAndChoose) {
    Load();
    coins::SetCoinAmount(299);
    // One action with the state expected right after it. The steps share one screen and run in
    // order, so each starts from what the previous one left; moving or dropping a row changes the
    // expectations of those after it.
    struct Step { const char* what; std::function<void()> act; const char* stand; int balance; };
    // The purchase of c1 is refused at 299 coins and goes through at 300, leaving 0. With nothing
    // left, c2 can then be had only through the ad reward, which leaves the balance alone.
    // Reopening the screen comes back to c2 and not to the first character.
    const std::vector<Step> steps = {
        {"first opening", [&] { Object("screen").SetActive(true); }, "c0 0001", 299},
        {"previous wraps to the last", [&] { Press("prev"); }, "c2 1110", 299},
        {"next wraps to the first", [&] { Press("next"); }, "c0 0001", 299},
        {"next", [&] { Press("next"); }, "c1 1110", 299},
        {"too few coins", [&] { Press("buy"); }, "c1 1110", 299},
        {"a coin", [&] { coins::SetCoinAmount(300); }, "c1 1110", 300},
        {"the price exactly", [&] { Press("buy"); }, "c1 0001", 0},
        {"next", [&] { Press("next"); }, "c2 1110", 0},
        {"the ad's reward", [&] { Screen().OnWatchAds(); }, "c2 0001", 0},
        {"closed and opened again", [&] { Object("screen").SetActive(false); Object("screen").SetActive(true); },
         "c2 0001", 0},
        {"choose", [&] { Press("select"); }, "c2 0001", 0},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(Stand(), s.stand) << s.what;
        EXPECT_EQ(coins::CoinAmount(), s.balance) << s.what;
    }
    // Two characters are unlocked along the way, one with coins and one by the ad, but only one
    // "Character Unlocked" toast is expected.
    EXPECT_EQ(toasts, (std::vector<std::string>{"Not enough coins", "Character Unlocked"}));
    EXPECT_EQ(loads, std::vector<std::string>{"GamePlay"});
    // The fallback of -1 keeps a missing entry apart from a stored choice of character 0.
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedCharacter", -1), 2);
    // Character 0 is never bought, but being free it must be stored as unlocked as well.
    for (int i : {0, 1, 2}) EXPECT_EQ(PlayerPrefs::GetInt(CharacterSelection::CharacterKey(i)), 1) << i;
    // The label keeps the price of c2, the character shown last, even after its unlock.
    EXPECT_EQ(Object("price.text").GetComponent<Text>()->text, "2000");
    // The model has been moved to the position of the stand object.
    EXPECT_EQ(engine->FindById("c2")->transform().position(), (Vector3{1, 0, 3}));
}

TEST_F(CharacterScreen, AnEmptyStandDoesNothing) {
    Load("[]");
    Object("screen").SetActive(true);
    // The buttons still accept the press, as the helper asserts; with no characters their handlers
    // must cope with having nothing to show, sell or choose.
    for (const char* id : {"prev", "next", "buy", "select"}) Press(id);
    Screen().OnWatchAds();
    // Nothing in this test sets the balance, so 1000 is what the player starts with, and neither
    // the purchase nor the ad may change it.
    EXPECT_EQ(coins::CoinAmount(), 1000);
    EXPECT_FALSE(PlayerPrefs::HasKey("SelectedCharacter"));
}
