#pragma once
#include <string>

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// The app as the device sees it.
class Application {
public:
    static inline NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    static inline bool isFocused = true;
    // Ends the run after this frame: OnApplicationQuit, then the store is saved.
    static void Quit();
    // Hands a link to the device: only non-empty absolute http, https or store links are
    // opened; anything else is logged and ignored. Never goes through a shell.
    static void OpenURL(const std::string& url);
};

// The device's hardware, as the game asks for it.
class SystemInfo {
public:
    static inline int systemMemorySize = 3072;  // MB
};
