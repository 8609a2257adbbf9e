/*
 * Start launches a coroutine that waits briefly, reads the ads flag once and sets the two groups
 * to opposite states. A flag that changes later has no effect on them until Start runs again.
 */
#include "ads/AdsScripts/EnableUIOnBackendADsValue.h"

#include "ads/AdsScripts/RemoteConfig.h"
#include "engine/GameObject.h"
#include "engine/Schema.h"

REGISTER_COMPONENT(EnableUIOnBackendADsValue);

namespace {
constexpr float kDelaySeconds = 0.1f;

void SetAll(const std::vector<Ref<GameObject>>& group, bool active) {
    for (const Ref<GameObject>& object : group) object->SetActive(active);
}
}  // namespace

void EnableUIOnBackendADsValue::Describe(Schema<EnableUIOnBackendADsValue>& s) {
    s.Field("TrueUI", &EnableUIOnBackendADsValue::TrueUI).Field("falseUI", &EnableUIOnBackendADsValue::falseUI);
}

void EnableUIOnBackendADsValue::Start() { StartRoutine(Switch()); }

Routine EnableUIOnBackendADsValue::Switch() {
    co_await WaitForSeconds(kDelaySeconds);
    // Read once into a local, so both groups follow the same answer.
    bool adsOn = RemoteConfig::IsAddEnable();
    SetAll(TrueUI, adsOn);
    SetAll(falseUI, !adsOn);
}
