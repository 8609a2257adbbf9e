#pragma once
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/Object.h"
#include "engine/Ref.h"

// One listener added in code to a UI event: a receiver and one of its member operations,
// or a function with a key. Two listeners made from the same receiver and operation (or
// the same non-null key) are equal, so a component removes its listener with one made anew:
// `button.onClick.RemoveListener({this, &MainMenu::OnPlayClicked})`.
template <class... Args>
class Listener {
public:
    template <class C>
    Listener(std::type_identity_t<C>* receiver, void (C::*operation)(Args...))
        : call_([receiver, operation](Args... args) { (receiver->*operation)(args...); }),
          target_(receiver),
          type_(&typeid(C)) {
        static_assert(sizeof(operation) <= sizeof(method_), "member pointer larger than expected");
        std::memcpy(method_, &operation, sizeof(operation));
        // A destroyed receiver is reported, never called.
        if constexpr (std::is_base_of_v<Object, C>) life_ = receiver->Life();
    }

    // A plain function; with a null key it can only go with RemoveAllListeners.
    explicit Listener(std::function<void(Args...)> function, const void* key = nullptr)
        : call_(std::move(function)), target_(key) {}

    // Throws MissingReferenceError when the receiver was destroyed.
    void operator()(Args... args) const {
        if (life_ && !life_->alive) detail::ThrowMissing(*type_, life_.get());
        call_(args...);
    }

    bool operator==(const Listener& other) const noexcept {
        if (!target_ || target_ != other.target_) return false;
        if (!type_ || !other.type_) return type_ == other.type_;
        return *type_ == *other.type_ && std::memcmp(method_, other.method_, sizeof(method_)) == 0;
    }

private:
    std::function<void(Args...)> call_;
    const void* target_ = nullptr;
    const std::type_info* type_ = nullptr;
    std::shared_ptr<detail::Life> life_;
    // Member pointers are two words in the Itanium ABI; zero-filled so equality can compare bytes.
    alignas(void*) unsigned char method_[2 * sizeof(void*)]{};
};
