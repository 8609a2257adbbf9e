/*
 * A queue behind a mutex: posting appends to it, and RunPending takes the whole batch and runs it
 * outside the lock.
 */
#include "engine/MainThread.h"

#include <mutex>
#include <thread>
#include <vector>

#include "engine/Guard.h"

namespace {
std::mutex mutex;
std::vector<std::function<void()>> pending;
const std::thread::id mainThread = std::this_thread::get_id();
}  // namespace

bool MainThread::IsMainThread() { return std::this_thread::get_id() == mainThread; }

void MainThread::Post(std::function<void()> task) {
    std::lock_guard lock(mutex);
    pending.push_back(std::move(task));
}

void MainThread::RunPending() {
    std::vector<std::function<void()>> now;
    {
        std::lock_guard lock(mutex);
        // With the lock released before the tasks run, a task may itself call Post; what it posts
        // waits for the next RunPending.
        now.swap(pending);
    }
    for (auto& task : now) Guarded("MainThread", "task", task);
}

size_t MainThread::PendingCount() {
    std::lock_guard lock(mutex);
    return pending.size();
}

void MainThread::Clear() {
    std::lock_guard lock(mutex);
    pending.clear();
}
