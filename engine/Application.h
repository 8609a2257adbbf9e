#pragma once

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// The app as the device sees it.
class Application {
public:
    static inline NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    static inline bool isFocused = true;
    // Ends the run after this frame: OnApplicationQuit, then the store is saved.
    static void Quit();
};

// The device's hardware, as the game asks for it.
class SystemInfo {
public:
    static inline int systemMemorySize = 3072;  // MB
};
