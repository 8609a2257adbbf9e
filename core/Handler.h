#pragma once
#include <cstring>
#include <type_traits>
#include <utility>

// One subscriber of an Event: a receiver and one of its member operations.
// Two handlers made from the same receiver and operation are equal, so a component
// unsubscribes with a handler made anew: `OnAddcoin.Remove({this, &coins::AddCoin})`.
// Trivially copyable and heap-free, so a raise can walk a plain array of them.
template <class... Args>
class Handler {
public:
    // The receiver converts to the operation's class, so inherited operations work too.
    template <class C>
    Handler(std::type_identity_t<C>* receiver, void (C::*operation)(Args...)) noexcept
        : target(receiver), call(&Call<C>) {
        static_assert(sizeof(operation) <= sizeof(method), "member pointer larger than expected");
        std::memcpy(method, &operation, sizeof(operation));
    }

    void operator()(Args... args) const { call(target, method, args...); }

    bool operator==(const Handler& other) const noexcept {
        return target == other.target && call == other.call &&
               std::memcmp(method, other.method, sizeof(method)) == 0;
    }

private:
    using Thunk = void (*)(void*, const unsigned char*, Args...);

    // One per receiver class: restores the typed receiver and member pointer.
    template <class C>
    static void Call(void* receiver, const unsigned char* bytes, Args... args) {
        void (C::*operation)(Args...);
        std::memcpy(&operation, bytes, sizeof(operation));
        (static_cast<C*>(receiver)->*operation)(std::forward<Args>(args)...);
    }

    void* target;
    Thunk call;
    // Member pointers are two words in the Itanium ABI; zero-filled so equality can compare bytes.
    alignas(void*) unsigned char method[2 * sizeof(void*)]{};
};
