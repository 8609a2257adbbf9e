#pragma once
#include <atomic>
#include <cstddef>
#include <new>
#include <type_traits>

#include "core/Handler.h"
#include "core/MainThreadOnly.h"

// A named list of handlers with a raiser. Raising calls the handlers registered when the raise
// began, in subscription order, on the caller's thread; a handler's exception ends the raise and
// reaches the caller. Add/Remove never edit a list: they swap in a new one with a compare-and-swap.
//
// Main thread only: Add, Remove and Raise must all run on the engine's main thread. Retired lists
// are freed once no raise of this event is running (at the next Add/Remove, or at exit), which is
// sound only because no raise can be walking a list on another thread. Debug builds check it: a
// call from another thread is one error line and changes nothing. Other threads hand their work
// to MainThread::Post.
template <class... Args>
class Event {
public:
    using HandlerType = Handler<Args...>;
    template <auto Operation>
    using Receiver = typename HandlerType::template ReceiverOf<Operation>;

    constexpr Event() noexcept = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event();

    void Add(const HandlerType& handler);
    // Removes the last handler equal to `handler`; an absent one leaves the list as it is.
    void Remove(const HandlerType& handler);
    // The same with the operation fixed at compile time: `Add<&coins::AddCoin>(this)`.
    template <auto Operation>
    void Add(Receiver<Operation>* receiver) { Add(HandlerType::template Of<Operation>(receiver)); }
    template <auto Operation>
    void Remove(Receiver<Operation>* receiver) { Remove(HandlerType::template Of<Operation>(receiver)); }
    // Allocates nothing and takes no lock; always inlined, so a raise costs little more than its
    // handlers' calls.
    [[gnu::always_inline]] inline void Raise(Args... args);

    bool HasHandlers() const noexcept { return head.load(std::memory_order_acquire) != nullptr; }
    std::size_t Count() const noexcept;

private:
    // Header of one heap block; `count` handlers follow it.
    struct List {
        std::size_t count;
        mutable const List* nextRetired;  // bookkeeping after the swap; raises never read it

        const HandlerType* begin() const noexcept {
            return std::launder(reinterpret_cast<const HandlerType*>(this + 1));
        }
        const HandlerType* end() const noexcept { return begin() + count; }
    };
    static_assert(std::is_trivially_copyable_v<HandlerType> && std::is_trivially_destructible_v<HandlerType>);
    static_assert(sizeof(List) % alignof(HandlerType) == 0);

    // Held by the outermost raise only: marks the event raising and clears the mark on the way
    // out, exceptions included, so reclamation resumes after a failed raise. Only constants are
    // stored, so one raise never waits for the previous raise's write to come back.
    class RaiseScope {
    public:
        explicit RaiseScope(bool& flag) noexcept : raising(flag) { raising = true; }
        ~RaiseScope() { raising = false; }
        RaiseScope(const RaiseScope&) = delete;
        RaiseScope& operator=(const RaiseScope&) = delete;
    private:
        bool& raising;
    };

    static List* Allocate(std::size_t count);
    static HandlerType* Items(List* list) noexcept { return reinterpret_cast<HandlerType*>(list + 1); }
    static void Free(const List* list) noexcept { ::operator delete(const_cast<List*>(list)); }
    static const List* Appended(const List* from, const HandlerType& handler);
    static const List* Without(const List* from, std::size_t index);

    // Swaps `build(found)` in for the current list, retrying with whatever list is found;
    // `build` returns `found` itself when there is nothing to change.
    template <class Build>
    void Replace(Build build);
    void Retire(const List* list) noexcept;
    void Reclaim() noexcept;

    std::atomic<const List*> head{nullptr};  // null: no handlers
    const List* retired = nullptr;
    bool raising = false;
};

#include "core/Event.inl"
