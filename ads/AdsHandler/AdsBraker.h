#pragma once
#include "engine/Behaviour.h"

class Text;

// The level's ad break: counts 45 s of game time down on a label, then freezes the game
// behind the interstitial panel or the reward panel, by turns. The shop holds the count;
// a dismissed interstitial resets it.
class AdsBraker : public Behaviour {
public:
    Ref<GameObject> interstitialPanel;  // scene data
    Ref<GameObject> rewardPanel;        // scene data
    Ref<GameObject> timerpanel;         // scene data: switched off with ads off
    Ref<Text> timerText;                // scene data

    static void Describe(Schema<AdsBraker>& s);

    // The interstitial panel's button: asks for an interstitial and resumes play.
    void ShowInterstitialAd();
    // The reward panel's button: does nothing; the scene closes that panel.
    void ShowRewardAd();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine Countdown();
    void ShowPanel();
    void UpdateTimerUI();
    void ResetCounter(int obj);
    void PauseTimer(bool pause);

    RoutineHandle adRoutine;
    bool isPaused = false;
    const int countdownTime = 45;
    int currentTime = 0;
    bool showInterstitialNext = true;
};
