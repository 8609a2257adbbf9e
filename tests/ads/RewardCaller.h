#pragma once
#include "engine/Behaviour.h"

template <class T>
class Schema;

// A stand-in for the coin, unlock and selection components until they ask for ads: it
// asks the ad manager through the reward contract and notes what it saw when paid.
class RewardCaller : public Behaviour {
public:
    int rewards = 0;
    float timeScaleAtReward = -1;
    int resetsAtReward = -1;  // ad-break resets heard before the reward ran
    int resets = 0;
    int lastReset = -1;
    int focusLost = 0;

    static void Describe(Schema<RewardCaller>& s);

    void AskRewarded();
    void AskInterstitialReward();
    void AskInterstitial();
    void GiveReward();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationFocus(bool focused) override { focusLost += !focused; }

private:
    void OnResetAdsCounter(int counter);
};
