#pragma once
#include <functional>

// Work that other threads hand to the game: run on the main thread, in posting order,
// once per frame after LateUpdate.
class MainThread {
public:
    // The thread that started the program (it ran the static initialisers); any thread.
    static bool IsMainThread();
    static void Post(std::function<void()> task);  // any thread
    static void RunPending();                      // the engine, main thread
    static size_t PendingCount();
    static void Clear();
};
