#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Behaviour.h"

class Button;
class GameObject;
class RectTransform;
class Text;

// The one coin balance, kept in the store, and the label that shows it: applies the hub's
// coin events while enabled, counts the label towards each new balance, plays the coin burst
// and offers 500 coins for a rewarded ad.
class coins : public Behaviour {
public:
    Ref<Text> text;                           // scene data
    std::vector<Ref<GameObject>> coinImages;  // scene data: each with a RectTransform
    Ref<RectTransform> canvasTransform;       // scene data: the burst starts at its centre
    Ref<RectTransform> targetUI;              // scene data: where the coins fly
    float spreadRadius = 100;
    float flyDuration = 0.6f;
    Ref<Button> mybutton;  // scene data
    static constexpr const char* CoinKey = "Coin";
    static constexpr int kRewardCoins = 500;

    static void Describe(Schema<coins>& s);

    // 1000 on a fresh install; every write is flushed at once.
    static int CoinAmount();
    static void SetCoinAmount(int amount);
    // A balance worked out in 64 bits, held to what the store keeps: it never wraps.
    static int Saturate(int64_t balance);
    static std::string FormatNumber(int64_t num);

    void AddCoin(int amount);
    void DetuctCoins(int amount);
    void PlayCoinAnimation();
    void WatchAds();
    void RewardCoind();
    void AnimateCoinChange(int newAmount);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool animationisPlaying = false;
};
