/*
 * Keeps a coin balance in PlayerPrefs and shows it on a label. The event handlers and the ad
 * reward work out a new balance in 64 bits, saturate it and pass it to AnimateCoinChange, which
 * saves it at once while the label counts towards it over half a second. OnEnable and OnDisable
 * pair the subscriptions. The coin burst is separate: it moves images and leaves the balance
 * alone.
 */
#include "frontend/Coin/coins.h"

#include <fmt/format.h>

#include <limits>
#include <memory>

#include "ads/AdsScripts/Ads_Manager.h"
#include "core/EventManager.h"
#include "core/Sounds/SoundManager.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Schema.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTween.h"

REGISTER_COMPONENT(coins);

void coins::Describe(Schema<coins>& s) {
    s.Field("text", &coins::text)
        .Field("coinImages", &coins::coinImages)
        .Field("canvasTransform", &coins::canvasTransform)
        .Field("targetUI", &coins::targetUI)
        .Field("spreadRadius", &coins::spreadRadius)
        .Field("flyDuration", &coins::flyDuration)
        .Field("mybutton", &coins::mybutton);
    s.Method("WatchAds", &coins::WatchAds).Method("PlayCoinAnimation", &coins::PlayCoinAnimation);
}

int coins::CoinAmount() { return PlayerPrefs::GetInt(CoinKey, 1000); }

void coins::SetCoinAmount(int amount) {
    PlayerPrefs::SetInt(CoinKey, amount);
    PlayerPrefs::Save();
}

// A balance of 2,147,483,600 plus 500 is 2,147,484,100 in 64 bits and is held at 2,147,483,647.
int coins::Saturate(int64_t balance) {
    constexpr int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    return static_cast<int>(balance < lo ? lo : balance > hi ? hi : balance);
}

namespace {
// "0.#" of the quotient in single precision: one decimal at most, a zero decimal dropped.
std::string Short(int64_t num, float divisor, const char* suffix) {
    std::string digits = fmt::format("{:.1f}", static_cast<float>(num) / divisor);
    // With a divisor of 1000, 1500 gives "1.5" and keeps its decimal, while 2000 gives "2.0" and
    // is cut to "2".
    if (digits.ends_with(".0")) digits.resize(digits.size() - 2);
    return digits + suffix;
}
}  // namespace

// The tests run from billions down so that the largest fitting unit wins. Numbers under 1000 are
// printed in full, as are negative ones.
std::string coins::FormatNumber(int64_t num) {
    if (num >= 1'000'000'000) return Short(num, 1e9f, "B");
    if (num >= 1'000'000) return Short(num, 1e6f, "M");
    if (num >= 1'000) return Short(num, 1e3f, "k");
    return fmt::format("{}", num);
}

void coins::OnEnable() {
    // The balance may have changed while this component was disabled, so the label is refreshed on
    // each enable.
    text->text = FormatNumber(CoinAmount());
    EventManager::OnAddcoin.Add<&coins::AddCoin>(this);
    EventManager::OnDetuctCoin.Add<&coins::DetuctCoins>(this);
    EventManager::OnAnimateCoin.Add<&coins::PlayCoinAnimation>(this);
    mybutton->onClick.AddListener({this, &coins::WatchAds});
}

void coins::OnDisable() {
    EventManager::OnAddcoin.Remove<&coins::AddCoin>(this);
    EventManager::OnDetuctCoin.Remove<&coins::DetuctCoins>(this);
    EventManager::OnAnimateCoin.Remove<&coins::PlayCoinAnimation>(this);
    if (mybutton) mybutton->onClick.RemoveListener({this, &coins::WatchAds});
}

void coins::AddCoin(int amount) { AnimateCoinChange(Saturate(int64_t{CoinAmount()} + amount)); }

void coins::DetuctCoins(int amount) { AnimateCoinChange(Saturate(int64_t{CoinAmount()} - amount)); }

// Nothing is paid here: the coins are added in RewardCoind, which is handed over as the callback.
void coins::WatchAds() { Ads_Manager::instance->ShowRewardedVideo({this, &coins::RewardCoind}); }

void coins::RewardCoind() { AnimateCoinChange(Saturate(int64_t{CoinAmount()} + kRewardCoins)); }

void coins::AnimateCoinChange(int newAmount) {
    // Each change counts on its own holder; a later one starts from the balance already stored.
    auto shown = std::make_shared<int>(CoinAmount());
    Text* label = &*text;
    Tween::To<int>([shown] { return *shown; },
                   [shown, label](int v) {
                       *shown = v;
                       label->text = FormatNumber(v);
                   },
                   newAmount, 0.5f)
        .SetTarget(*label);
    // Saved now, not when the count ends, so two quick additions of 100 to 1000 give 1200: the
    // second reads 1100 from the store. The save must follow the read into shown, or the count
    // would start at its end value.
    SetCoinAmount(newAmount);
}

void coins::PlayCoinAnimation() {
    // A request during a burst is dropped; the flag stays up until a coin reaches the target.
    if (animationisPlaying) return;
    animationisPlaying = true;
    const Rect area = canvasTransform->rect();
    const Vector2 centre{area.centerX(), area.centerY()};
    SoundManager::Instance->PlayCoinSound();
    for (const Ref<GameObject>& coin : coinImages) {
        coin->SetActive(true);
        RectTransform* rect = &*Ref<RectTransform>(coin->GetComponent<RectTransform>());
        rect->anchoredPosition = centre;
        const Vector2 spread = centre + Random::insideUnitCircle() * spreadRadius;
        // The coin is each tween's target, and the label's component is reached by handle.
        Ref<coins> self(this);
        // Each coin moves in two stages: out to its random point in 0.3 seconds, overshooting a
        // little with OutBack, then on to the target. The target's position is read only when the
        // second stage starts, so a target that moved during the first is still met.
        UiTween::AnchorPos(*rect, spread, 0.3f).SetEase(Ease::OutBack).OnComplete([self, rect] {
            UiTween::Move(*rect, self->targetUI->position(), self->flyDuration)
                .SetEase(Ease::InCubic)
                .OnComplete([self, rect] {
                    self->animationisPlaying = false;
                    rect->gameObject().SetActive(false);
                });
        });
    }
}
