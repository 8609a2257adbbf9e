#pragma once
#include <string>

// A small first scene with the sound service (every source, three praise clips), a toast
// and a typewriter. The service's object is `service` and its sources `<service>.<clip>`, so
// two services in a run can be told apart by their sources' names.
inline std::string SharedServicesScene(const std::string& extraObjects = "", const std::string& service = "sound") {
    std::string sources;
    for (const char* s : {"music", "click", "notification", "plantDig", "drop", "pick", "purchase", "sell", "coin",
                          "goodJob", "reach"}) {
        bool music = std::string(s) == "music";
        sources += R"(, {"id": ")" + service + "." + s + R"(", "parent": ")" + service +
                   R"(", "components": [{"type": "AudioSource", "fields": {"clip": ")" + s + R"(", "loop": )" +
                   (music ? "true" : "false") + R"(, "playOnAwake": )" + (music ? "true" : "false") + "}}]}";
    }
    auto id = [&](const char* source) { return "\"" + service + "." + source + "\""; };
    return R"({"objects": [
        {"id": ")" + service + R"(", "components": [{"type": "SoundManager", "fields": {
            "bgSound": )" + id("music") + R"(, "buttonClick": )" + id("click") + R"(, "notificationSource": )" +
           id("notification") + R"(, "PlantDig": )" + id("plantDig") + R"(, "dropInbaskit": )" + id("drop") +
           R"(, "PickFruit": )" + id("pick") + R"(, "purchaseSeed": )" + id("purchase") + R"(, "SellItem": )" +
           id("sell") + R"(, "coinSource": )" + id("coin") + R"(, "GoodJob": )" + id("goodJob") +
           R"(, "good": ["praise1", "praise2", "praise3"], "reachDestination": )" + id("reach") + "}}]}" + sources +
           extraObjects + "]}";
}

inline const char* kTestClips = R"({"music": {"length": 60}, "click": {"length": 0.1}, "notification": {"length": 0.5},
    "plantDig": {"length": 1}, "drop": {"length": 1}, "pick": {"length": 1}, "purchase": {"length": 1},
    "sell": {"length": 1}, "coin": {"length": 0.5}, "goodJob": {"length": 1}, "reach": {"length": 1},
    "praise1": {"length": 1}, "praise2": {"length": 1}, "praise3": {"length": 1}, "typing": {"length": 0.25}})";
