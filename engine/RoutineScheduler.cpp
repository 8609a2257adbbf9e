/*
 * Keeps every started routine in a slot and resumes it from ResumeDue once its wait is over. Start
 * runs a routine up to its first wait at once; after that, order_ decides who goes first. Ending
 * or stopping only sets flags and anyEnded_, and Sweep later destroys the frames and recycles the
 * slots, so frames stay valid while routine code is on the stack. Each owner's list runs through
 * the same states and must be unlinked before a slot is reused.
 */
#include "engine/RoutineScheduler.h"

#include <algorithm>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Guard.h"
#include "engine/OwnerSlots.h"
#include "engine/Time.h"

using detail::RoutineState;

namespace {
// Shared by every engine of the process, so a handle from an earlier run never matches.
uint32_t lastSerial = 0;

// Skips 0 on wrap-around, since 0 marks a free slot and would also allow an empty handle id.
uint32_t NextSerial() {
    if (++lastSerial == 0) ++lastSerial;
    return lastSerial;
}
}  // namespace

RoutineScheduler::~RoutineScheduler() {
    // The owners may be gone by now: only the frames are freed.
    for (uint32_t slot : order_)
        if (Routine::Handle root = slots_[slot].root) {
            slots_[slot].root = {};
            root.destroy();
        }
}

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine) {
    Routine::Handle root = routine.Release();
    if (!root) return {};
    uint32_t slot = detail::TakeSlot(slots_, free_);
    RoutineState& s = slots_[slot];
    s.serial = NextSerial();
    s.owner = &owner;
    s.root = s.leaf = root;
    root.promise().state = &s;
    s.frame = Time::frameCount;
    detail::LinkToOwner(owner.routines_, s);
    s.linked = true;
    order_.push_back(slot);
    // The serial fills the high half and the slot the low half: serial 3 in slot 5 gives
    // 12884901893. A reused slot gets a new serial, so old handles stop matching.
    RoutineHandle handle{static_cast<uint64_t>(s.serial) << 32 | slot};
    // The first step runs before Start returns, so the handle may already belong to a finished
    // routine.
    Run(s);
    return handle;
}

void RoutineScheduler::Run(RoutineState& s) {
    // A counter rather than a flag, because a routine may start another one while it is being
    // resumed.
    ++running_;
    s.leaf.resume();
    --running_;
    if (s.error) {
        auto error = s.error;
        s.error = nullptr;
        s.stopped = true;
        Guarded(s.owner, "routine", [&] { std::rethrow_exception(error); });
    }
    if (s.finished || s.stopped) anyEnded_ = true;
}

void RoutineScheduler::ResumeDue() {
    // Routines started while resuming wait at least until the next frame. The states a
    // few entries on are fetched while this one is checked.
    constexpr size_t kAhead = 16;
    for (size_t i = 0, n = order_.size(); i < n; ++i) {
        if (i + kAhead < n) __builtin_prefetch(&slots_[order_[i + kAhead]]);
        RoutineState& s = slots_[order_[i]];
        // A wait that began in this frame is skipped even if its time is up, so a zero wait costs
        // one frame instead of looping.
        if (s.finished || s.stopped || s.frame >= Time::frameCount) continue;
        bool due = false;
        switch (s.wait) {
            case RoutineState::Wait::Frame: due = true; break;
            case RoutineState::Wait::Scaled: due = Time::timeMicros >= s.target; break;
            case RoutineState::Wait::Real: due = Time::unscaledTimeMicros >= s.target; break;
            case RoutineState::Wait::Until: {
                Guarded(s.owner, "WaitUntil", [&] { due = !s.until || s.until(); });
                break;
            }
        }
        if (due) Run(s);
    }
}

RoutineState* RoutineScheduler::Find(RoutineHandle handle) {
    auto slot = static_cast<uint32_t>(handle.id);
    if (!handle || slot >= slots_.size()) return nullptr;
    RoutineState& s = slots_[slot];
    return s.serial == static_cast<uint32_t>(handle.id >> 32) && s.root ? &s : nullptr;
}

void RoutineScheduler::Unlink(RoutineState& s) {
    if (!s.linked) return;
    detail::UnlinkFromOwner(s.owner->routines_, s);
    s.linked = false;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (RoutineState* s = Find(handle)) {
        // Only marks it: a routine may stop itself, and its frame must survive until Sweep.
        s->stopped = true;
        Unlink(*s);
        anyEnded_ = true;
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) {
    const RoutineState* s = Find(handle);
    return s && !s->finished && !s->stopped;
}

void RoutineScheduler::StopAll(Behaviour& owner) {
    for (RoutineState* s = owner.routines_; s;) {
        // Read before the links are cleared below, or the walk would end after one routine.
        RoutineState* next = s->nextOfOwner;
        s->stopped = true;
        s->prevOfOwner = s->nextOfOwner = nullptr;
        s->linked = false;
        anyEnded_ = true;
        s = next;
    }
    owner.routines_ = nullptr;
}

void RoutineScheduler::StopAllOn(const GameObject& object) {
    for (const auto& c : object.components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) StopAll(*b);
}

void RoutineScheduler::StopEverything() {
    for (uint32_t slot : order_) {
        slots_[slot].stopped = true;
        Unlink(slots_[slot]);
    }
    anyEnded_ = true;
}

void RoutineScheduler::Release(uint32_t slot) {
    RoutineState& s = slots_[slot];
    Unlink(s);  // a finished routine's owner still lives: a destroyed one stopped them all
    // Destroying the root frees the nested routines it holds; the slot is no longer
    // found by its handle meanwhile.
    Routine::Handle root = s.root;
    // Cleared before the destroy, because destructors in the frame may call back into the
    // scheduler with this handle; Find then returns nullptr.
    s.root = {};
    if (root) root.destroy();
    s = RoutineState{};
    free_.push_back(slot);
}

void RoutineScheduler::Sweep() {
    // With a resume still on the stack, destroying frames could free the one that is executing.
    if (running_ || !anyEnded_) return;
    anyEnded_ = false;
    std::vector<uint32_t> ended;
    // The list is held locally while frames are destroyed, so a nested Sweep cannot change it;
    // swapping keeps the capacity for later.
    ended.swap(ended_);
    ended.clear();
    size_t kept = 0;
    for (uint32_t slot : order_) {
        const RoutineState& s = slots_[slot];
        if (s.finished || s.stopped)
            ended.push_back(slot);
        else
            order_[kept++] = slot;
    }
    order_.resize(kept);
    for (uint32_t slot : ended) Release(slot);
    ended_.swap(ended);
}

size_t RoutineScheduler::ActiveCount() const {
    return std::count_if(order_.begin(), order_.end(), [this](uint32_t slot) {
        return !slots_[slot].finished && !slots_[slot].stopped;
    });
}
