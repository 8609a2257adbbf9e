// Each engine starts with a fresh device: no links opened, no activities started, the
// clock at its default start.
#include "engine/EngineSystem.h"
#include "engine/device/AndroidBridge.h"
#include "engine/device/DeviceClock.h"
#include "engine/device/UrlOpener.h"

namespace {
class DeviceSystem : public EngineSystem {
public:
    DeviceSystem() {
        UrlOpener::Clear();
        AndroidBridge::Clear();
        DeviceClock::Reset();
    }
};
REGISTER_ENGINE_SYSTEM(DeviceSystem, SystemSlot::Device);
}  // namespace
