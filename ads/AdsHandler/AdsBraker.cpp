/*
 * Runs a repeating countdown as a routine and stops game time when it runs out, showing one of two
 * panels. Enabling subscribes to two events and starts the routine; disabling undoes both. The
 * event handlers and the routine meet in currentTime and isPaused, which the routine reads afresh
 * on each pass. Time::timeScale is the shared brake: the routine sets it to 0, and ResetCounter or
 * ShowInterstitialAd sets it back to 1.
 */
#include "ads/AdsHandler/AdsBraker.h"

#include <algorithm>

#include <fmt/format.h>

#include "ads/AdsScripts/Ads_Manager.h"
#include "ads/AdsScripts/RemoteConfig.h"
#include "core/EventManager.h"
#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"

REGISTER_COMPONENT(AdsBraker);

void AdsBraker::Describe(Schema<AdsBraker>& s) {
    s.Field("interstitialPanel", &AdsBraker::interstitialPanel)
        .Field("rewardPanel", &AdsBraker::rewardPanel)
        .Field("timerpanel", &AdsBraker::timerpanel)
        .Field("timerText", &AdsBraker::timerText);
    s.Method("ShowInterstitialAd", &AdsBraker::ShowInterstitialAd).Method("ShowRewardAd", &AdsBraker::ShowRewardAd);
}

void AdsBraker::OnEnable() {
    if (!RemoteConfig::IsAddEnable()) {
        gameObject().SetActive(false);
        timerpanel->SetActive(false);
        return;
    }
    EventManager::OnResetAdsCounter.Add<&AdsBraker::ResetCounter>(this);
    EventManager::OnPauseAdBraker.Add<&AdsBraker::PauseTimer>(this);
    // Without an ad manager at this moment nothing counts until the next enable.
    if (Ads_Manager::instance && !adRoutine) {
        currentTime = countdownTime;
        adRoutine = StartRoutine(Countdown());
    }
}

void AdsBraker::OnDisable() {
    EventManager::OnResetAdsCounter.Remove<&AdsBraker::ResetCounter>(this);
    EventManager::OnPauseAdBraker.Remove<&AdsBraker::PauseTimer>(this);
    if (adRoutine) {
        StopRoutine(adRoutine);
        // OnEnable starts a routine only while this handle is empty, so clearing it lets the next
        // enable count from 45 again.
        adRoutine = {};
    }
}

Routine AdsBraker::Countdown() {
    for (;;) {
        // ResetCounter(0) during the one-second wait leaves -1 after the decrement, so the test
        // must catch values below zero too.
        while (currentTime <= 0) {
            ShowPanel();
            // The refill ends this inner loop; left at 0, it would swap the panels forever without
            // yielding a frame.
            currentTime = countdownTime;
            Time::timeScale = 0;
        }
        if (isPaused) {
            co_await NextFrame();
            continue;
        }
        UpdateTimerUI();
        // Scaled, so the count stands still while the break (or anything else) freezes time.
        co_await WaitForSeconds(1);
        --currentTime;
    }
}

void AdsBraker::ShowPanel() {
    interstitialPanel->SetActive(showInterstitialNext);
    rewardPanel->SetActive(!showInterstitialNext);
    showInterstitialNext = !showInterstitialNext;
}

void AdsBraker::UpdateTimerUI() { timerText->text = fmt::format("{:02}:{:02}", currentTime / 60, currentTime % 60); }

void AdsBraker::ResetCounter(int obj) {
    // With a limit of 45, 60 becomes 45 and -5 becomes 0.
    currentTime = std::clamp(obj, 0, countdownTime);
    Time::timeScale = 1;
}

void AdsBraker::PauseTimer(bool pause) { isPaused = pause; }

void AdsBraker::ShowInterstitialAd() {
    if (RemoteConfig::IsAddEnable()) Ads_Manager::instance->ShowInterstitial();
    // Outside the switch test, so play resumes and the panels close even with ads off.
    Time::timeScale = 1;
    interstitialPanel->SetActive(false);
    rewardPanel->SetActive(false);
}

void AdsBraker::ShowRewardAd() {}
