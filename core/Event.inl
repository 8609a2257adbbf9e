// Out-of-line members of Event; included by Event.h only.
#pragma once

template <class... Args>
Event<Args...>::~Event() {
    Free(head.exchange(nullptr));
    raising = false;  // an exit from inside a handler never returns to that raise
    Reclaim();
}

template <class... Args>
typename Event<Args...>::List* Event<Args...>::Allocate(std::size_t count) {
    void* block = ::operator new(sizeof(List) + count * sizeof(HandlerType));
    return ::new (block) List{count, nullptr};
}

template <class... Args>
const typename Event<Args...>::List* Event<Args...>::Appended(const List* from, const HandlerType& handler) {
    const std::size_t kept = from ? from->count : 0;
    List* list = Allocate(kept + 1);
    HandlerType* items = Items(list);
    for (std::size_t i = 0; i < kept; ++i) ::new (items + i) HandlerType(from->begin()[i]);
    ::new (items + kept) HandlerType(handler);
    return list;
}

template <class... Args>
const typename Event<Args...>::List* Event<Args...>::Without(const List* from, std::size_t index) {
    if (from->count == 1) return nullptr;
    List* list = Allocate(from->count - 1);
    HandlerType* items = Items(list);
    for (std::size_t i = 0, out = 0; i < from->count; ++i)
        if (i != index) ::new (items + out++) HandlerType(from->begin()[i]);
    return list;
}

template <class... Args>
template <class Build>
void Event<Args...>::Replace(Build build) {
    const List* found = head.load(std::memory_order_acquire);
    for (;;) {
        const List* built = build(found);
        if (built == found) break;  // nothing to remove: the list found stays
        if (head.compare_exchange_weak(found, built, std::memory_order_acq_rel, std::memory_order_acquire)) {
            Retire(found);
            break;
        }
        Free(built);
    }
    Reclaim();
}

template <class... Args>
void Event<Args...>::Add(const HandlerType& handler) {
    if (!detail::EventOnMainThread("Add")) return;
    Replace([&](const List* found) { return Appended(found, handler); });
}

template <class... Args>
void Event<Args...>::Remove(const HandlerType& handler) {
    if (!detail::EventOnMainThread("Remove")) return;
    Replace([&](const List* found) -> const List* {
        for (std::size_t i = found ? found->count : 0; i-- > 0;)
            if (found->begin()[i] == handler) return Without(found, i);
        return found;
    });
}

template <class... Args>
void Event<Args...>::Raise(Args... args) {
    if (!detail::EventOnMainThread("Raise")) return;
    // Relaxed: every list was built and swapped in on this same thread.
    const List* list = head.load(std::memory_order_relaxed);
    if (!list) return;
    const auto walk = [list, &args...] {
        for (const HandlerType& handler : *list) handler(args...);
    };
    if (raising) return walk();  // a raise up the stack holds the mark
    RaiseScope scope(raising);
    walk();
}

template <class... Args>
std::size_t Event<Args...>::Count() const noexcept {
    const List* list = head.load(std::memory_order_acquire);
    return list ? list->count : 0;
}

template <class... Args>
void Event<Args...>::Retire(const List* list) noexcept {
    if (!list) return;
    list->nextRetired = retired;
    retired = list;
}

template <class... Args>
void Event<Args...>::Reclaim() noexcept {
    if (raising) return;  // a raise up the stack may still be walking one of them
    while (retired) {
        const List* next = retired->nextRetired;
        Free(retired);
        retired = next;
    }
}
