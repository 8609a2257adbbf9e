#pragma once
#include <string>

// A small first scene with the sound service (every source, three praise clips), the
// watchdog with its panel and Wi-Fi button, a toast and a typewriter.
inline std::string SharedServicesScene(const std::string& extraObjects = "") {
    std::string sources;
    for (const char* s : {"music", "click", "notification", "plantDig", "drop", "pick", "purchase", "sell", "coin",
                          "goodJob", "reach"}) {
        bool music = std::string(s) == "music";
        sources += std::string(R"(, {"id": "sound.)") + s + R"(", "parent": "sound", "components": [{"type": "AudioSource",
            "fields": {"clip": ")" + s + R"(", "loop": )" + (music ? "true" : "false") + R"(, "playOnAwake": )" +
                   (music ? "true" : "false") + "}}]}";
    }
    return R"({"objects": [
        {"id": "sound", "components": [{"type": "SoundManager", "fields": {
            "bgSound": "sound.music", "buttonClick": "sound.click", "notificationSource": "sound.notification",
            "PlantDig": "sound.plantDig", "dropInbaskit": "sound.drop", "PickFruit": "sound.pick",
            "purchaseSeed": "sound.purchase", "SellItem": "sound.sell", "coinSource": "sound.coin",
            "GoodJob": "sound.goodJob", "good": ["praise1", "praise2", "praise3"], "reachDestination": "sound.reach"}}]})" +
           sources + extraObjects + "]}";
}

inline const char* kTestClips = R"({"music": {"length": 60}, "click": {"length": 0.1}, "notification": {"length": 0.5},
    "plantDig": {"length": 1}, "drop": {"length": 1}, "pick": {"length": 1}, "purchase": {"length": 1},
    "sell": {"length": 1}, "coin": {"length": 0.5}, "goodJob": {"length": 1}, "reach": {"length": 1},
    "praise1": {"length": 1}, "praise2": {"length": 1}, "praise3": {"length": 1}, "typing": {"length": 0.25}})";
