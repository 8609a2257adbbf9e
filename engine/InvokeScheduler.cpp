/*
 * Keeps delayed calls in reusable slots: order_ lists the slots in the order the calls were made,
 * and each owner heads a linked list of its own pending calls. Scheduling enters a call in both;
 * ending one unlinks it and marks it done but leaves its slot in order_. RunDue fires what is due,
 * then sweeps the done slots into free_.
 */
#include "engine/InvokeScheduler.h"

#include <fmt/format.h>

#include "engine/Behaviour.h"
#include "engine/Debug.h"
#include "engine/Guard.h"
#include "engine/OwnerSlots.h"
#include "engine/Schema.h"
#include "engine/Time.h"

using detail::InvokeCall;

void InvokeScheduler::Schedule(Behaviour& owner, const std::string& method, float first, float every) {
    const ClassInfo* info = owner.Info();
    const MethodInfo* m = info ? info->FindMethod(method) : nullptr;
    if (!m) {
        Debug::LogError(fmt::format("Invoke: {} has no method '{}' to call by name", owner.TypeName(), method));
        return;
    }
    uint32_t slot = detail::TakeSlot(slots_, free_);
    InvokeCall& c = slots_[slot];
    c = {.due = Time::timeMicros + Time::ToMicros(first),
         .every = Time::ToMicros(every),
         .frame = Time::frameCount,
         .done = false,
         .owner = &owner,
         .info = m};
    detail::LinkToOwner(owner.invokes_, c);
    order_.push_back(slot);
}

// Leaves order_ alone because a callback may cancel while RunDue is walking it. The slot can't be
// taken again before the sweep frees it.
void InvokeScheduler::End(InvokeCall& c) {
    detail::UnlinkFromOwner(c.owner->invokes_, c);
    c.done = true;
    anyEnded_ = true;
}

void InvokeScheduler::Cancel(Behaviour& owner, const std::string& method) {
    for (InvokeCall* c = owner.invokes_; c;) {
        // Read before End, which clears the link.
        InvokeCall* next = c->nextOfOwner;
        if (c->info->name == method) End(*c);
        c = next;
    }
}

void InvokeScheduler::CancelAll(Behaviour& owner) {
    while (owner.invokes_) End(*owner.invokes_);
}

bool InvokeScheduler::IsPending(const Behaviour& owner, const std::string& method) const {
    for (const InvokeCall* c = owner.invokes_; c; c = c->nextOfOwner)
        if (c->info->name == method) return true;
    return false;
}

bool InvokeScheduler::IsPending(const Behaviour& owner) const { return owner.invokes_ != nullptr; }

void InvokeScheduler::RunDue() {
    // Calls made while running wait for a later frame; the order may grow meanwhile.
    for (size_t i = 0, n = order_.size(); i < n; ++i) {
        InvokeCall& c = slots_[order_[i]];
        if (c.done || c.frame >= Time::frameCount || Time::timeMicros < c.due) continue;
        Behaviour* owner = c.owner;
        const MethodInfo* m = c.info;
        // A repeat counts on from its old due time, so late frames cause no drift: due at 1.0 s,
        // every 0.5 s and run at 1.2 s, it is next due at 1.5 s. Both branches come before the
        // call, so the callback sees itself rescheduled or already ended.
        if (c.every > 0)
            c.due += c.every;
        else
            End(c);
        if (!owner->IsAlive()) continue;
        Guarded(owner, m->name.c_str(), [&] { m->call(owner->Info()->fromComponent(owner), nullptr); });
    }
    if (!anyEnded_) return;
    anyEnded_ = false;
    size_t kept = 0;
    // Compacts in place and keeps the order: slots 4, 7, 2 with 7 done become 4, 2.
    for (uint32_t slot : order_) {
        if (slots_[slot].done)
            free_.push_back(slot);
        else
            order_[kept++] = slot;
    }
    order_.resize(kept);
}
