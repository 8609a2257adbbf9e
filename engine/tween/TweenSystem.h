#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/EngineSystem.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenDriver.h"

class Transform;

// Owns and plays every tween of the running engine. Game code goes through Tween and the
// handles; this is the engine's side of them.
class TweenSystem : public EngineSystem {
public:
    enum class Place { Append, Join, At };

    TweenSystem();
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    static TweenSystem* Current();  // nullptr when no engine runs
    static TweenSystem& Get();      // throws when no engine runs

    uint64_t NewTweener(std::unique_ptr<detail::TweenDriver> driver, float duration, const Object* target, Ease ease);
    // A transform's position, local position or local scale, kept inside the record itself.
    uint64_t NewMove(Transform& transform, detail::TransformProperty property, Vector3 end, bool snapping,
                     float duration);
    uint64_t NewSequence();
    uint64_t NewCall(float seconds, std::function<void()> callback, bool ignoreTimeScale, const Object* owner);

    // Unknown or ended ids are ignored.
    bool IsActive(uint64_t id) const;
    void Kill(uint64_t id, bool complete);
    void SetEase(uint64_t id, Ease ease);
    void SetDelay(uint64_t id, float seconds);
    void SetLoops(uint64_t id, int loops);
    void SetUpdate(uint64_t id, bool ignoreTimeScale);
    void SetTarget(uint64_t id, const Object& target);
    void SetOnUpdate(uint64_t id, std::function<void()> callback);
    void SetOnComplete(uint64_t id, std::function<void()> callback);
    void Add(uint64_t sequence, Place place, float atSeconds, uint64_t tween);
    void AddCallback(uint64_t sequence, Place place, float atSeconds, std::function<void()> callback);
    void AppendInterval(uint64_t sequence, float seconds);
    float Duration(uint64_t sequence) const;

    int KillTarget(const Object& target, bool complete);
    void KillAll();
    bool IsTweening(const Object& target) const;

    void BeforeLateUpdate() override;

private:
    static constexpr uint32_t kNone = UINT32_MAX;
    enum Flag : uint16_t {
        kAlive = 1 << 0,
        kDead = 1 << 1,  // neither: a free slot
        kSequence = 1 << 2,
        kCall = 1 << 3,   // neither: a tweener
        kMoves = 1 << 4,  // writes its transform itself, not through a driver
        kSnapping = 1 << 5,
        kNested = 1 << 6,  // inside a sequence
        kFresh = 1 << 7,   // not yet seen by a step
        kRealTime = 1 << 8,
        kStarted = 1 << 9,
        kCompleted = 1 << 10,
        kBusy = 1 << 11,     // being played or completed right now
        kCalling = 1 << 12,  // inside its OnUpdate or OnComplete
        kOnUpdate = 1 << 13,
        kOnComplete = 1 << 14,
    };
    // A move the step writes straight: alive, started, seen by a step before, outside a
    // sequence, with no OnUpdate. Its snapping, time base and OnComplete don't matter here.
    static constexpr uint16_t kPlainMask = static_cast<uint16_t>(~(kSnapping | kRealTime | kOnComplete));
    static constexpr uint16_t kPlainMove = kAlive | kMoves | kStarted;

    struct Item {
        int64_t at = 0;
        uint32_t child = kNone;  // kNone: a callback
        std::function<void()> callback;
        bool done = false;  // in the current loop
    };

    // What the step reads for every tween each frame, one cache line each, in one contiguous
    // array. A move keeps its transform and ends here too.
    struct alignas(64) Record {
        int64_t delay = 0;
        int64_t duration = 0;
        int64_t elapsed = 0;
        Transform* transform = nullptr;
        Vector3 from{};
        Vector3 to{};
        int loops = 1;  // -1: without end
        uint16_t flags = 0;
        Ease ease = Ease::OutQuad;
        detail::TransformProperty property = detail::TransformProperty::Position;

        bool Has(uint16_t f) const { return (flags & f) != 0; }
        void Set(uint16_t f, bool on) { flags = on ? flags | f : flags & ~f; }
    };
    static_assert(sizeof(Record) == 64);

    // What only some tweens have, or is seldom looked at. Whole cache lines each: a
    // sequence's loops and items, read every frame, then come from at most two.
    struct alignas(64) Rare {
        uint32_t serial = 0;
        uint32_t parent = kNone;
        uint64_t bornFrame = 0;
        int64_t loop = 0;    // sequences: loops already played
        int64_t lastAt = 0;  // sequences: where Join puts the next item
        const Object* target = nullptr;
        std::shared_ptr<detail::Life> life;
        std::function<void()> onUpdate;
        std::function<void()> onComplete;
        std::unique_ptr<detail::TweenDriver> driver;
        std::vector<Item> items;  // sequences, by start time
    };

    uint32_t Allocate(uint16_t kind);
    Record* Find(uint64_t id);
    const Record* Find(uint64_t id) const;
    uint64_t IdOf(uint32_t slot) const;
    Record* Outer(uint64_t id, const char* what);
    Record* OpenSequence(uint64_t id);
    void Insert(uint32_t sequence, Item item, int64_t span);
    uint32_t Root(uint32_t slot) const;
    bool TargetDead(uint32_t slot) const;
    bool MayHaveDied() const;
    bool Goto(uint32_t slot, int64_t local);
    bool Render(uint32_t slot, int64_t pos);
    void Rewind(uint32_t slot);
    void CompleteNow(uint32_t slot);
    void MarkDead(uint32_t slot);
    void Release(uint32_t slot);
    bool Start(uint32_t slot);
    struct Where {
        int64_t played;  // loops
        int64_t within;  // the current loop
        bool final;
    };
    static Where WhereAt(const Record& r, int64_t local);
    static void Move(const Record& r, bool final, float t);
    static bool PlayMove(Record& r);
    bool Apply(uint32_t slot, bool final, float t);
    bool Call(uint32_t slot, bool complete);
    template <class F>
    bool Run(uint32_t slot, const char* callback, F&& f);

    Rare& RareOf(uint32_t slot);
    const Rare& RareOf(uint32_t slot) const;

    // Slots. A callback may make tweens, so a Record& is taken again after every call out;
    // Rare ones stay where they are, in chunks made a few at a time, so the heap between
    // the objects that tweens move stays free of them.
    static constexpr uint32_t kRareChunk = 256;
    std::vector<Record> records_;
    std::vector<std::unique_ptr<Rare[]>> rareChunks_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> active_;  // top-level tweens in creation order
    int64_t lastScaled_ = 0;
    int64_t lastReal_ = 0;
    // Object deaths up to which every tween's target is known alive (kUnchecked: not so),
    // and what that was when the step began.
    static constexpr uint64_t kUnchecked = UINT64_MAX;
    uint64_t deathsChecked_ = 0;
    uint64_t deathsAtStep_ = 0;
    bool unswept_ = false;  // a tween died or went into a sequence since the last sweep
};
