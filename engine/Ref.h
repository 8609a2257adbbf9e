#pragma once
#include <concepts>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/Object.h"

// Thrown when an empty handle or a handle to a destroyed object is used.
class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {
[[noreturn]] void ThrowMissing(const std::type_info& type, const Life* life);
}

// A weak handle to an object, component or asset: true while set and alive.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), life_(p ? AsObject(p)->Life() : nullptr) {}
    Ref(T& p) : Ref(&p) {}
    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(const Ref<U>& other) : ptr_(other.TryGet()), life_(ptr_ ? other.LifeBlock() : nullptr) {}

    explicit operator bool() const { return life_ && life_->alive; }
    T* operator->() const { return &Get(); }
    T& operator*() const { return Get(); }
    T& Get() const {
        if (!*this) detail::ThrowMissing(typeid(T), life_.get());
        return *ptr_;
    }
    // nullptr when empty or dead.
    T* TryGet() const { return *this ? ptr_ : nullptr; }
    void Reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    const std::shared_ptr<detail::Life>& LifeBlock() const { return life_; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.TryGet() == b.TryGet(); }
    friend bool operator==(const Ref& a, const T* b) { return a.TryGet() == b; }

private:
    static const Object* AsObject(const T* p) { return p; }

    T* ptr_ = nullptr;
    std::shared_ptr<detail::Life> life_;
};
