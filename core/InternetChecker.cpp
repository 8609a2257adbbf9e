/*
 * Watches network reachability from an endless coroutine and freezes or resumes the game when it
 * changes. Awake keeps the first instance across scene loads and destroys the object of a later
 * one; Start then launches the poll. The settings button is wired separately, on enable and
 * disable, so it does not depend on the poll's state.
 */
#include "core/InternetChecker.h"

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/Time.h"
#include "engine/audio/AudioListener.h"
#include "engine/device/AndroidBridge.h"
#include "engine/ui/Button.h"

REGISTER_COMPONENT(InternetChecker);

namespace {
constexpr float kPollSeconds = 0.5f;
}

void InternetChecker::Describe(Schema<InternetChecker>& s) {
    s.Field("noInternetPanel", &InternetChecker::noInternetPanel).Field("turn_btn", &InternetChecker::turn_btn);
    s.Method("OpenRelevantSettings", &InternetChecker::OpenRelevantSettings);
}

void InternetChecker::Awake() {
    if (instance) {
        Destroy(gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
}

// OnDisable builds the same receiver and method pair to undo this, so the two must stay identical.
void InternetChecker::OnEnable() { turn_btn->onClick.AddListener({this, &InternetChecker::OpenRelevantSettings}); }
void InternetChecker::OnDisable() { turn_btn->onClick.RemoveListener({this, &InternetChecker::OpenRelevantSettings}); }

void InternetChecker::Start() { StartRoutine(Poll()); }

Routine InternetChecker::Poll() {
    for (;;) {
        bool offline = Application::internetReachability == NetworkReachability::NotReachable;
        // Acts on changes only: readings of online, offline, offline, online do work at the second
        // and fourth. The flag starts false, so a launch without network is handled on the first
        // pass, before any wait.
        if (offline != isCurrentlyOffline) {
            isCurrentlyOffline = offline;
            if (noInternetPanel) noInternetPanel->SetActive(offline);
            Time::timeScale = offline ? 0.0f : 1.0f;
            AudioListener::pause = offline;
            Debug::Log(offline ? "🔴 Internet Lost" : "🟢 Internet Restored");
        }
        // Real time, so the poll goes on while the game stands still.
        co_await WaitForSecondsRealtime(kPollSeconds);
    }
}

void InternetChecker::OpenRelevantSettings() { AndroidBridge::StartActivity("android.settings.WIFI_SETTINGS"); }
