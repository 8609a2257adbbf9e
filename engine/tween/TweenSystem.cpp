/*
 * Plays tweens step by step. A tween is a slot holding a Record, read each step, and a Rare for
 * the rest; handles reach it through an id made of slot and serial. BeforeLateUpdate adds elapsed
 * time to top-level tweens and plays them through PlayMove or Goto, and for a sequence Goto calls
 * Render, which calls Goto on the items. Ending a tween only marks it dead; the sweep closing a
 * later or the same step frees the slot, so slots stay put while callbacks run. Callbacks can grow
 * records_, so Record references must be taken again after them.
 */
#include "engine/tween/TweenSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include "engine/Debug.h"
#include "engine/Guard.h"
#include "engine/Time.h"
#include "engine/Transform.h"

REGISTER_ENGINE_SYSTEM(TweenSystem, SystemSlot::Tweens);

namespace {
TweenSystem* current = nullptr;
// Shared by every engine of the process, so a handle from an earlier run never matches.
uint32_t lastSerial = 0;

// Skips 0 when the counter wraps. Find takes id 0 as no tween, and slot 0 with serial 0 would give
// just that id.
uint32_t NextSerial() {
    if (++lastSerial == 0) ++lastSerial;
    return lastSerial;
}

// 9e12 seconds are 9e18 microseconds, just under the int64_t limit of about 9.22e18.
constexpr double kMaxSeconds = 9e12;  // keeps microseconds inside 64 bits

// Turns game-supplied seconds into the whole microseconds used for all timing here. Negative input
// becomes 0, and the cap is applied before the conversion, so a huge finite value can't overflow
// it.
int64_t Micros(float seconds, const char* what) {
    if (!std::isfinite(seconds)) {
        Debug::LogError(fmt::format("Tween: {} must be a finite number of seconds, not {}; 0 is used", what, seconds));
        return 0;
    }
    return std::max<int64_t>(0, Time::ToMicros(std::min<double>(seconds, kMaxSeconds)));
}

Vector3 Read(const Transform& t, detail::TransformProperty property) {
    if (property == detail::TransformProperty::Position) return t.position();
    if (property == detail::TransformProperty::LocalPosition) return t.localPosition();
    return t.localScale();
}

// The value is made right at each setter's call: made once ahead of them it went to the
// setter through the stack, which stalled every write.
template <class Value>
void Write(Transform& t, detail::TransformProperty property, Value value) {
    if (property == detail::TransformProperty::Position) t.SetPosition(value());
    else if (property == detail::TransformProperty::LocalPosition) t.SetLocalPosition(value());
    else t.SetLocalScale(value());
}

Vector3 Snap(Vector3 v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }

// Length of a tween from its placement to its end, delay included. A delay of 0.5 s, a duration of
// 2 s and 3 loops give 500000 + 2000000 * 3 = 6500000. Endless loops (-1) count as one. The
// division tests for overflow before the multiplication could cause it.
int64_t Span(int64_t delay, int64_t duration, int loops) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max() / 2;
    if (duration > 0 && loops > kMax / duration) return kMax;
    return std::min(kMax, delay + duration * std::max(1, loops));
}
}  // namespace

// The clocks start at the present time, so the first step counts only what passed since
// construction, not the whole run so far.
TweenSystem::TweenSystem()
    : lastScaled_(Time::timeMicros), lastReal_(Time::unscaledTimeMicros), deathsChecked_(Object::DeathCount()),
      deathsAtStep_(deathsChecked_) {
    current = this;
}

// Clears the pointer only if it is still this system's, so destroying an older system leaves a
// newer one current.
TweenSystem::~TweenSystem() {
    if (current == this) current = nullptr;
}

TweenSystem* TweenSystem::Current() { return current; }

TweenSystem& TweenSystem::Get() {
    if (!current) throw std::logic_error("tweens need a running engine");
    return *current;
}

// ---- records ----

uint32_t TweenSystem::Allocate(uint16_t kind) {
    uint32_t slot;
    // Reuses the slot freed last. Otherwise records_ grows, which may move it and leave Record
    // references held by callers dangling.
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(records_.size());
        records_.emplace_back();
        // New slots come in order, so the first of each 256 needs the next chunk: slot 256 creates
        // chunk 1, at index 256 / 256.
        if (slot % kRareChunk == 0) rareChunks_.push_back(std::make_unique<Rare[]>(kRareChunk));
    }
    records_[slot].flags = kAlive | kFresh | kind;
    // The new serial is what tells this tween from earlier ones in the same slot, whose ids Find
    // then rejects.
    RareOf(slot).serial = NextSerial();
    RareOf(slot).bornFrame = Time::frameCount;
    active_.push_back(slot);
    return slot;
}

TweenSystem::Rare& TweenSystem::RareOf(uint32_t slot) { return rareChunks_[slot / kRareChunk][slot % kRareChunk]; }

const TweenSystem::Rare& TweenSystem::RareOf(uint32_t slot) const {
    return rareChunks_[slot / kRareChunk][slot % kRareChunk];
}

// The serial fills the upper 32 bits and the slot the lower: serial 5 in slot 3 gives 5 * 2^32 +
// 3. Casting an id to uint32_t therefore yields the slot.
uint64_t TweenSystem::IdOf(uint32_t slot) const { return (static_cast<uint64_t>(RareOf(slot).serial) << 32) | slot; }

// A dead tween is no longer found even before the sweep frees its slot, so calls through its
// handle stop having an effect at once. The pointer holds only until records_ grows.
TweenSystem::Record* TweenSystem::Find(uint64_t id) {
    auto slot = static_cast<uint32_t>(id);
    if (id == 0 || slot >= records_.size()) return nullptr;
    Record& r = records_[slot];
    return r.Has(kAlive) && RareOf(slot).serial == static_cast<uint32_t>(id >> 32) ? &r : nullptr;
}

const TweenSystem::Record* TweenSystem::Find(uint64_t id) const { return const_cast<TweenSystem*>(this)->Find(id); }

// Timing of a tween inside a sequence is the sequence's.
TweenSystem::Record* TweenSystem::Outer(uint64_t id, const char* what) {
    Record* r = Find(id);
    if (r && r->Has(kNested)) {
        Debug::LogError(fmt::format("Tween: can't change the {} of a tween inside a sequence", what));
        return nullptr;
    }
    return r;
}

// Climbs to the outermost sequence. This ends because Add takes neither the sequence itself nor a
// tween already nested, and a nested sequence takes no items, so parents can't form a circle.
uint32_t TweenSystem::Root(uint32_t slot) const {
    while (RareOf(slot).parent != kNone) slot = RareOf(slot).parent;
    return slot;
}

// Checking each target would cost a visit to its liveness record per tween and frame; while
// no object has died since the step before, none of them needs it.
bool TweenSystem::MayHaveDied() const {
    return Object::DeathCount() != deathsAtStep_ || deathsChecked_ == kUnchecked;
}

// A tween without a target has no life record and doesn't count as dead. A sequence counts as dead
// as soon as the target of one live item, at any depth, has died.
bool TweenSystem::TargetDead(uint32_t slot) const {
    const Rare& rare = RareOf(slot);
    if (rare.life && !rare.life->alive) return true;
    for (const Item& it : rare.items)
        if (it.child != kNone && records_[it.child].Has(kAlive) && TargetDead(it.child)) return true;
    return false;
}

// Only flags change here, since Goto or Render may be further up the stack using this slot's items
// and callbacks. Release destroys them in the sweep.
void TweenSystem::MarkDead(uint32_t slot) {
    Record& r = records_[slot];
    if (!r.Has(kAlive)) return;
    r.flags = (r.flags & ~kAlive) | kDead;
    unswept_ = true;
    for (const Item& it : RareOf(slot).items)
        if (it.child != kNone) MarkDead(it.child);
}

// Frees the items' slots along with the sequence, because nested tweens have left active_ or are
// skipped there and nothing else would free them.
void TweenSystem::Release(uint32_t slot) {
    for (const Item& it : RareOf(slot).items)
        if (it.child != kNone) Release(it.child);
    records_[slot] = Record{};
    RareOf(slot) = Rare{};
    free_.push_back(slot);
}

template <class F>
bool TweenSystem::Run(uint32_t slot, const char* callback, F&& f) {
    const Rare& rare = RareOf(slot);
    // The target pointer may outlive its object, so it is used only while the shared life record
    // says alive; otherwise a plain name stands in.
    if (rare.target && rare.life && rare.life->alive) return Guarded(rare.target, callback, f);
    return Guarded("Tween", callback, f);
}

// ---- making ----

uint64_t TweenSystem::NewTweener(std::unique_ptr<detail::TweenDriver> driver, float duration, const Object* target,
                                 Ease ease) {
    uint32_t slot = Allocate(0);
    RareOf(slot).driver = std::move(driver);
    Record& r = records_[slot];
    r.duration = Micros(duration, "a duration");
    r.ease = ease;
    // SetTarget goes through the id, so it finds the record again by itself.
    if (target) SetTarget(IdOf(slot), *target);
    return IdOf(slot);
}

uint64_t TweenSystem::NewMove(Transform& transform, detail::TransformProperty property, Vector3 end, bool snapping,
                              float duration) {
    uint32_t slot = Allocate(kMoves);
    Record& r = records_[slot];
    r.Set(kSnapping, snapping);
    r.transform = &transform;
    r.property = property;
    r.to = end;
    r.duration = Micros(duration, "a duration");
    // The transform is also the target, so the death checks cover the raw pointer kept in the
    // record.
    SetTarget(IdOf(slot), transform);
    return IdOf(slot);
}

uint64_t TweenSystem::NewSequence() {
    uint32_t slot = Allocate(kSequence);
    // A sequence's ease bends its whole timeline in Goto. The Record default, OutQuad, would shift
    // every item, so it starts out linear.
    records_[slot].ease = Ease::Linear;
    return IdOf(slot);
}

uint64_t TweenSystem::NewCall(float seconds, std::function<void()> callback, bool ignoreTimeScale,
                              const Object* owner) {
    // A delayed call is a tween without a driver: Start and Apply do nothing for it, its duration
    // is the wait, and the callback runs as its OnComplete.
    uint32_t slot = Allocate(kCall);
    Record& r = records_[slot];
    r.duration = Micros(seconds, "a delay");
    r.ease = Ease::Linear;
    r.Set(kRealTime, ignoreTimeScale);
    r.Set(kOnComplete, static_cast<bool>(callback));
    RareOf(slot).onComplete = std::move(callback);
    if (owner) SetTarget(IdOf(slot), *owner);
    return IdOf(slot);
}

// ---- settings ----

bool TweenSystem::IsActive(uint64_t id) const { return Find(id) != nullptr; }

void TweenSystem::SetEase(uint64_t id, Ease ease) {
    if (Record* r = Find(id)) r->ease = ease;
}

void TweenSystem::SetDelay(uint64_t id, float seconds) {
    if (Record* r = Outer(id, "delay")) r->delay = Micros(seconds, "a delay");
}

void TweenSystem::SetLoops(uint64_t id, int loops) {
    // Any negative count is stored as -1, endless, and 0 becomes 1.
    if (Record* r = Outer(id, "loops")) r->loops = loops < 0 ? -1 : std::max(1, loops);
}

void TweenSystem::SetUpdate(uint64_t id, bool ignoreTimeScale) {
    if (Record* r = Outer(id, "time base")) r->Set(kRealTime, ignoreTimeScale);
}

void TweenSystem::SetTarget(uint64_t id, const Object& target) {
    if (Find(id)) {
        Rare& rare = RareOf(static_cast<uint32_t>(id));
        rare.life = target.Life();
        rare.target = &target;
        // A target already dead is not in the count of later deaths, so MayHaveDied is forced to
        // true until the next step has looked at it.
        if (!target.IsAlive()) deathsChecked_ = kUnchecked;
    }
}

void TweenSystem::SetOnUpdate(uint64_t id, std::function<void()> callback) {
    Record* r = Find(id);
    // Call runs the stored function in place, so assigning a new one now would destroy it in the
    // middle of its own execution.
    if (r && r->Has(kCalling)) Debug::LogError("Tween: a callback can't replace itself while it runs");
    else if (r) {
        r->Set(kOnUpdate, static_cast<bool>(callback));
        RareOf(static_cast<uint32_t>(id)).onUpdate = std::move(callback);
    }
}

void TweenSystem::SetOnComplete(uint64_t id, std::function<void()> callback) {
    Record* r = Find(id);
    if (r && r->Has(kCalling)) Debug::LogError("Tween: a callback can't replace itself while it runs");
    else if (r) {
        r->Set(kOnComplete, static_cast<bool>(callback));
        RareOf(static_cast<uint32_t>(id)).onComplete = std::move(callback);
    }
}

// ---- sequences ----

TweenSystem::Record* TweenSystem::OpenSequence(uint64_t id) {
    Record* s = Find(id);
    if (!s) return nullptr;
    if (!s->Has(kSequence)) {
        Debug::LogError("Tween: only a sequence takes items");
        return nullptr;
    }
    // Elapsed time is tested as well, because a sequence still in its delay has not started but is
    // already counting. Render also relies on this refusal: its items can't change under it.
    if (s->Has(kStarted | kNested) || s->elapsed > 0) {
        Debug::LogError("Tween: a sequence takes no new items once it has started or sits in another sequence");
        return nullptr;
    }
    return s;
}

void TweenSystem::Insert(uint32_t sequence, Item item, int64_t span) {
    Record& s = records_[sequence];
    Rare& rare = RareOf(sequence);
    // upper_bound puts an item behind those with the same start time, so items added for one
    // moment play in the order they were added.
    auto at = std::upper_bound(rare.items.begin(), rare.items.end(), item.at,
                               [](int64_t t, const Item& i) { return t < i.at; });
    rare.lastAt = item.at;
    s.duration = std::max(s.duration, std::min(std::numeric_limits<int64_t>::max() / 2, item.at + span));
    rare.items.insert(at, std::move(item));
}

void TweenSystem::Add(uint64_t sequence, Place place, float atSeconds, uint64_t tween) {
    Record* s = OpenSequence(sequence);
    if (!s) return;
    Record* c = Find(tween);
    // Time already elapsed would be lost, as an item's time comes from its sequence. Refusing the
    // sequence itself and nested tweens keeps the parent links a tree.
    if (!c || c == s || c->Has(kNested | kStarted) || c->elapsed > 0) {
        Debug::LogError("Tween: a sequence takes only a live tween that has not started and sits in no sequence");
        return;
    }
    if (c->loops < 0) {
        Debug::LogWarning("Tween: a tween with endless loops plays once inside a sequence");
        c->loops = 1;
    }
    auto slot = static_cast<uint32_t>(sequence);
    // Append starts at the current end, Join together with the item placed last. After appending A
    // (1 s) and B (2 s), the duration is 3 s and a joined C starts at 1 s with B.
    int64_t at = place == Place::Append ? s->duration
                 : place == Place::Join ? RareOf(slot).lastAt
                                        : Micros(atSeconds, "a time");
    c->flags |= kNested;
    // The tween still stands in active_ and has to leave it in the next sweep.
    unswept_ = true;
    RareOf(static_cast<uint32_t>(tween)).parent = slot;
    Insert(slot, Item{at, static_cast<uint32_t>(tween), {}, false}, Span(c->delay, c->duration, c->loops));
}

void TweenSystem::AddCallback(uint64_t sequence, Place place, float atSeconds, std::function<void()> callback) {
    Record* s = OpenSequence(sequence);
    if (!s) return;
    auto slot = static_cast<uint32_t>(sequence);
    int64_t at = place == Place::Append ? s->duration
                 : place == Place::Join ? RareOf(slot).lastAt
                                        : Micros(atSeconds, "a time");
    // A callback has no length but can still extend the sequence: placed at 3 s in one of 2 s, it
    // makes the duration 3 s.
    Insert(slot, Item{at, kNone, std::move(callback), false}, 0);
}

void TweenSystem::AppendInterval(uint64_t sequence, float seconds) {
    Record* s = OpenSequence(sequence);
    if (!s) return;
    // A Join after an interval starts where the interval starts, an Append where it ends. With 1 s
    // so far and an interval of 0.5 s, these are 1 s and 1.5 s.
    RareOf(static_cast<uint32_t>(sequence)).lastAt = s->duration;
    s->duration = std::min(std::numeric_limits<int64_t>::max() / 2, s->duration + Micros(seconds, "an interval"));
}

// Length of one loop in seconds, without the tween's own delay or loops.
float TweenSystem::Duration(uint64_t sequence) const {
    const Record* s = Find(sequence);
    return s ? static_cast<float>(s->duration / 1e6) : 0.0f;
}

// ---- killing ----

void TweenSystem::Kill(uint64_t id, bool complete) {
    Record* r = Find(id);
    if (!r) return;
    auto slot = static_cast<uint32_t>(id);
    if (complete) CompleteNow(slot);
    else MarkDead(slot);
}

void TweenSystem::CompleteNow(uint32_t slot) {
    Record& r = records_[slot];
    if (!r.Has(kAlive)) return;
    // Inside a sequence, or completing itself from its own callback: it just stops.
    if (!r.Has(kNested | kBusy) && !TargetDead(slot)) {
        // An endless tween has no end to jump to, so it gets one at the end of the loop it is in.
        // With a duration of 1 s, no delay and 2.5 s elapsed, 2 loops are played, so loops becomes
        // 3 and elapsed 3 s. A sequence uses its own loop counter, so no further loop is replayed.
        if (r.loops < 0) {
            int64_t played = r.Has(kSequence) ? RareOf(slot).loop
                             : r.duration > 0 && r.elapsed > r.delay ? (r.elapsed - r.delay) / r.duration
                                                                     : 0;
            r.loops = static_cast<int>(std::min<int64_t>(played + 1, std::numeric_limits<int>::max()));
        }
        r.elapsed = Span(r.delay, r.duration, r.loops);
        // While kBusy is set, a callback that completes this tween again only marks it dead, and a
        // step leaves it alone.
        r.flags |= kBusy;
        Goto(slot, r.elapsed);
        records_[slot].flags &= ~kBusy;
    }
    MarkDead(slot);
}

int TweenSystem::KillTarget(const Object& target, bool complete) {
    int killed = 0;
    // Completing runs callbacks that may make tweens and so append to active_. The index survives
    // that growth, and the fixed count leaves the new tweens alone.
    for (size_t i = 0, n = active_.size(); i < n; ++i) {
        uint32_t slot = active_[i];
        const Rare& rare = RareOf(slot);
        // The address alone is not enough: a new object may sit where a dead one was. The life
        // check keeps the dead one's tweens from matching.
        if ((records_[slot].flags & (kAlive | kNested)) != kAlive || rare.target != &target || !rare.life ||
            !rare.life->alive)
            continue;
        ++killed;
        if (complete) CompleteNow(slot);
        else MarkDead(slot);
    }
    return killed;
}

void TweenSystem::KillAll() {
    for (uint32_t slot : active_)
        if (!records_[slot].Has(kNested)) MarkDead(slot);
}

// Looks at top-level tweens only, so a sequence counts by its own target and not by those of its
// items.
bool TweenSystem::IsTweening(const Object& target) const {
    for (uint32_t slot : active_) {
        const Rare& rare = RareOf(slot);
        if ((records_[slot].flags & (kAlive | kNested)) == kAlive && rare.target == &target && rare.life &&
            rare.life->alive)
            return true;
    }
    return false;
}

// ---- playing ----

// Each of these calls out, after which records_ may have moved. A move only calls its
// transform, which throws nothing and makes no tween, so it runs without a guard.
bool TweenSystem::Start(uint32_t slot) {
    Record& r = records_[slot];
    if (r.Has(kMoves)) {
        // Read when the delay is over, not when the tween is made, so the move begins wherever the
        // transform is by then.
        r.from = Read(*r.transform, r.property);
        return true;
    }
    detail::TweenDriver* driver = RareOf(slot).driver.get();
    return !driver || Run(slot, "tween start", [driver] { driver->Start(); });
}

// The last write uses the end value itself instead of interpolating with t = 1, so no rounding
// error remains. Snapping rounds the result of either.
void TweenSystem::Move(const Record& r, bool final, float t) {
    Transform& to = *r.transform;
    if (r.Has(kSnapping))
        Write(to, r.property, [&r, final, t] { return Snap(final ? r.to : Vector3::LerpUnclamped(r.from, r.to, t)); });
    else if (final)
        Write(to, r.property, [&r] { return r.to; });
    else
        Write(to, r.property, [&r, t] { return Vector3::LerpUnclamped(r.from, r.to, t); });
}

bool TweenSystem::Apply(uint32_t slot, bool final, float t) {
    const Record& r = records_[slot];
    if (r.Has(kMoves)) {
        Move(r, final, t);
        return true;
    }
    detail::TweenDriver* driver = RareOf(slot).driver.get();
    return !driver || Run(slot, "tween update", [driver, final, t] { final ? driver->ApplyEnd() : driver->Apply(t); });
}

// OnUpdate, or OnComplete; false when the record died in it.
bool TweenSystem::Call(uint32_t slot, bool complete) {
    Record& r = records_[slot];
    Rare& rare = RareOf(slot);
    const char* name = !complete ? "OnUpdate" : r.Has(kCall) ? "DelayedCall" : "OnComplete";
    r.flags |= kCalling;
    // The outcome of Run is dropped; what counts is whether the callback left the tween alive.
    Run(slot, name, complete ? rare.onComplete : rare.onUpdate);
    Record& after = records_[slot];
    after.flags &= ~kCalling;
    return after.Has(kAlive);
}

// One division: loops played, and the position in the current one. A zero-length tween
// plays once, whatever its loops.
inline TweenSystem::Where TweenSystem::WhereAt(const Record& r, int64_t local) {
    // With a duration of 1 s, 3 loops and no delay, 2.25 s gives 2 loops played and 0.25 s within
    // the third. At 3 s played reaches 3, which is final.
    int64_t t = local - r.delay;
    int64_t played = r.duration > 0 ? t / r.duration : 0;
    return {played, t - played * r.duration, r.duration <= 0 || (r.loops >= 0 && played >= r.loops)};
}

// A started move on its own, with no OnUpdate, plays the way Goto would, but calls nothing
// out, so it needs none of Goto's care. False when it completes now: Goto does that part.
inline bool TweenSystem::PlayMove(Record& r) {
    Where at = WhereAt(r, r.elapsed);
    if (at.final) return false;
    // The division is done in double, because a float holds whole microseconds exactly only up to
    // 2^24, about 16.8 s.
    float t = EaseValue(r.ease, static_cast<float>(static_cast<double>(at.within) / r.duration));
    if (r.Has(kSnapping)) Move(r, false, t);
    else Write(*r.transform, r.property, [&r, t] { return Vector3::LerpUnclamped(r.from, r.to, t); });
    return true;
}

// Plays a record to `local` microseconds after it was placed, its delay included.
// True once it has completed.
bool TweenSystem::Goto(uint32_t slot, int64_t local) {
    Record* r = &records_[slot];
    if (!r->Has(kAlive)) return false;
    if (r->Has(kCompleted)) return true;
    // Still in the delay: nothing is read or written yet.
    if (local < r->delay) return false;
    if (!r->Has(kStarted)) {
        r->flags |= kStarted;
        if (!Start(slot)) {
            // A failed start ends the outermost sequence, not just this item, so the rest doesn't
            // play on without it.
            MarkDead(Root(slot));
            return false;
        }
        r = &records_[slot];
    }
    auto [played, within, final] = WhereAt(*r, local);
    if (r->Has(kSequence)) {
        Rare& rare = RareOf(slot);
        // The final position belongs to the last loop, index loops - 1. Using played there would
        // rewind once more and leave the items at their start values.
        int64_t loop = r->duration <= 0 ? 0 : final ? r->loops - 1 : played;
        // Loops skipped by a long frame are still played to their end, callbacks included. For a 1
        // s sequence going from 0.9 s to 2.3 s, two rounds of Render and Rewind run, then Render
        // goes to 0.3 s.
        while (rare.loop < loop) {
            if (!Render(slot, records_[slot].duration)) return false;
            Rewind(slot);
            if (!records_[slot].Has(kAlive)) return false;
            ++rare.loop;
        }
        r = &records_[slot];
        int64_t pos = final ? r->duration : within;
        if (!final && r->ease != Ease::Linear) {
            double eased = EaseValue(r->ease, static_cast<float>(static_cast<double>(pos) / r->duration));
            // The eased position becomes a time on the sequence's own timeline: 0.75 of 2 s is 1.5
            // s. Values outside 0 to 1 are held at its ends.
            pos = std::clamp<int64_t>(std::llround(eased * r->duration), 0, r->duration);
        }
        if (!Render(slot, pos)) return false;
    } else {
        float eased = final ? 1.0f : EaseValue(r->ease, static_cast<float>(static_cast<double>(within) / r->duration));
        if (r->Has(kMoves)) {
            Move(*r, final, eased);
        } else if (!Apply(slot, final, eased)) {
            MarkDead(Root(slot));
            return false;
        }
    }
    // OnUpdate also runs on the last step, before OnComplete. A tween killed in it returns here,
    // so its OnComplete doesn't run.
    if (records_[slot].Has(kOnUpdate) && !Call(slot, false)) return false;
    if (!final) return false;
    records_[slot].flags |= kCompleted;
    if (records_[slot].Has(kOnComplete)) Call(slot, true);
    return true;
}

// Brings every item of a sequence that `pos` has reached up to `pos`, in timeline order.
// False when the sequence died on the way.
bool TweenSystem::Render(uint32_t slot, int64_t pos) {
    // This reference stays good across callbacks: Rare records don't move, and Goto has marked the
    // sequence started, so OpenSequence refuses new items.
    std::vector<Item>& items = RareOf(slot).items;
    for (size_t i = 0; i < items.size(); ++i) {
        Item& it = items[i];
        if (it.done || pos < it.at) continue;
        if (it.child == kNone) {
            // Marked before the call, so the callback counts as done for this loop whatever Run
            // reports.
            it.done = true;
            Run(slot, "callback", it.callback);
        } else if (!records_[it.child].Has(kAlive)) {
            it.done = true;  // killed through its own handle
        } else if (MayHaveDied() && TargetDead(it.child)) {
            // One dead target ends the whole outermost sequence.
            MarkDead(Root(slot));
            // An item's clock starts at its place in the sequence. At 1.7 s, an item placed at 1.5
            // s with a delay of 0.1 s gets 0.2 s and is 0.1 s into its motion.
            return false;
        } else if (Goto(it.child, pos - it.at)) {
            it.done = true;
        }
        if (!records_[slot].Has(kAlive)) return false;
    }
    return true;
}

// Back to the beginning for the next loop: latest items first, each to its start value.
void TweenSystem::Rewind(uint32_t slot) {
    std::vector<Item>& items = RareOf(slot).items;
    // Backwards, because several items may drive the same value: the earliest one writes last, so
    // the value it started from is what remains.
    for (size_t i = items.size(); i-- > 0;) {
        Item& it = items[i];
        it.done = false;
        if (it.child == kNone) continue;
        Record& c = records_[it.child];
        // Killed items, and those that never started, have no start value to restore.
        if ((c.flags & (kAlive | kStarted)) != (kAlive | kStarted)) continue;
        // kStarted stays set, so the next loop plays from the start value first read instead of
        // reading a new one.
        c.flags &= ~kCompleted;
        RareOf(it.child).loop = 0;
        if (c.Has(kSequence)) {
            Rewind(it.child);
        } else if (!(MayHaveDied() && TargetDead(it.child)) && !Apply(it.child, false, 0)) {
            MarkDead(Root(slot));
            return;
        }
        if (!records_[slot].Has(kAlive)) return;
    }
}

void TweenSystem::BeforeLateUpdate() {
    // Both clocks are measured as the difference since the last step, and each tween picks one
    // through kRealTime.
    int64_t scaled = Time::timeMicros - lastScaled_;
    int64_t real = Time::unscaledTimeMicros - lastReal_;
    lastScaled_ = Time::timeMicros;
    lastReal_ = Time::unscaledTimeMicros;
    // Deaths from here on are looked at in this step as they happen, and in the next.
    deathsAtStep_ = deathsChecked_;
    // The count is taken before any tween plays, so a death caused by a callback in this step
    // still differs from it at the next one.
    deathsChecked_ = Object::DeathCount();
    // Tweens made during this step wait for the next frame.
    for (size_t i = 0, n = active_.size(); i < n; ++i) {
        uint32_t slot = active_[i];
        Record& r = records_[slot];
        const uint16_t flags = r.flags;
        if ((flags & (kAlive | kNested | kBusy)) != kAlive) continue;
        if (MayHaveDied() && TargetDead(slot)) {
            MarkDead(slot);
            continue;
        }
        // A tween made earlier in this frame counts time from the next one.
        if (!(flags & kFresh) || RareOf(slot).bornFrame != Time::frameCount)
            r.elapsed += flags & kRealTime ? real : scaled;
        // PlayMove declines the completing step, which then goes through Goto for the exact end
        // value and OnComplete.
        if ((flags & kPlainMask) == kPlainMove && PlayMove(r)) continue;
        r.flags = (flags & ~kFresh) | kBusy;
        bool done = Goto(slot, r.elapsed);
        // Indexed anew, since Goto may have run callbacks that moved records_.
        records_[slot].flags &= ~kBusy;
        if (done) MarkDead(slot);
    }
    // Sweep, keeping creation order; tweens now inside sequences leave the list.
    if (!std::exchange(unswept_, false)) return;
    size_t kept = 0;
    for (uint32_t slot : active_) {
        const Record& r = records_[slot];
        // Dead or alive, a nested tween keeps its slot until its sequence is released.
        if (r.Has(kNested)) continue;
        // Releasing a sequence clears its items' flags. An item met later in this same pass is
        // then neither alive nor dead, so it is dropped without being freed twice.
        if (r.Has(kAlive)) active_[kept++] = slot;
        else if (r.Has(kDead)) Release(slot);
    }
    active_.resize(kept);
}
