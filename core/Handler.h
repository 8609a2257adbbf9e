#pragma once
#include <cstring>
#include <type_traits>
#include <utility>

// One subscriber of an Event: a receiver and one of its member operations.
// Two handlers made from the same receiver and operation are equal, whichever way each was made,
// so a component unsubscribes with a handler made anew:
//   Handler<int>::Of<&coins::AddCoin>(this)   the operation fixed at compile time: one call per raise
//   Handler<int>{this, &coins::AddCoin}       the operation a runtime member pointer
// Trivially copyable and heap-free, so a raise can walk a plain array of them.
template <class... Args>
class Handler {
    template <class Operation>
    struct ReceiverOfType;  // left undefined: not an operation taking this handler's arguments
    template <class C>
    struct ReceiverOfType<void (C::*)(Args...)> {
        using type = C;
    };

public:
    // The class whose member `Operation` is; a receiver of a derived class converts to it.
    template <auto Operation>
    using ReceiverOf = typename ReceiverOfType<decltype(Operation)>::type;

    // The receiver converts to the operation's class, so inherited operations work too.
    template <class C>
    Handler(std::type_identity_t<C>* receiver, void (C::*operation)(Args...)) noexcept
        : Handler(receiver, operation, &CallThrough<C>) {}

    // The raise calls the operation straight from the thunk, with no member pointer to read.
    template <auto Operation>
    static Handler Of(ReceiverOf<Operation>* receiver) noexcept {
        return Handler(receiver, Operation, &CallDirect<ReceiverOf<Operation>, Operation>);
    }

    void operator()(Args... args) const { call(target, method, args...); }

    // The receiver and the member pointer's bytes decide which function runs on which object, so
    // they alone decide equality; the thunk only says how the call is made.
    bool operator==(const Handler& other) const noexcept {
        return target == other.target && std::memcmp(method, other.method, sizeof(method)) == 0;
    }

private:
    using Thunk = void (*)(void*, const unsigned char*, Args...);

    template <class C>
    Handler(C* receiver, void (C::*operation)(Args...), Thunk thunk) noexcept : target(receiver), call(thunk) {
        static_assert(sizeof(operation) <= sizeof(method), "member pointer larger than expected");
        std::memcpy(method, &operation, sizeof(operation));
    }

    // One per receiver class: restores the typed receiver and member pointer.
    template <class C>
    static void CallThrough(void* receiver, const unsigned char* bytes, Args... args) {
        void (C::*operation)(Args...);
        std::memcpy(&operation, bytes, sizeof(operation));
        (static_cast<C*>(receiver)->*operation)(std::forward<Args>(args)...);
    }

    // One per operation.
    template <class C, auto Operation>
    static void CallDirect(void* receiver, const unsigned char*, Args... args) {
        (static_cast<C*>(receiver)->*Operation)(std::forward<Args>(args)...);
    }

    void* target;
    Thunk call;
    // Member pointers are two words in the Itanium ABI; zero-filled so equality can compare bytes.
    alignas(void*) unsigned char method[2 * sizeof(void*)]{};
};
