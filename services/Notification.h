#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Guard.h"
#include "engine/Object.h"

// An SDK notification that game code subscribes to. Handlers run in the order they were
// added, each in a guard; a handler tied to an owner is skipped once the owner is destroyed.
template <class... Args>
class Notification {
public:
    using Handler = std::function<void(Args...)>;

    Notification(std::string source, std::string name) : source_(std::move(source)), name_(std::move(name)) {}

    void Add(Handler handler) { handlers_.push_back({nullptr, {}, std::move(handler)}); }
    void Add(const Object& owner, Handler handler) { handlers_.push_back({&owner, owner.Life(), std::move(handler)}); }
    void Clear() { handlers_.clear(); }
    size_t Count() const { return handlers_.size(); }

    void Invoke(const Args&... args) const {
        // A handler may subscribe more handlers; they hear the next event, not this one.
        std::vector<Entry> now = handlers_;
        for (const Entry& e : now) {
            if (e.owner) {
                if (!e.life->alive) continue;
                Guarded(e.owner, name_.c_str(), [&] { e.handler(args...); });
            } else {
                Guarded(source_.c_str(), name_.c_str(), [&] { e.handler(args...); });
            }
        }
    }

private:
    struct Entry {
        const Object* owner;
        std::shared_ptr<detail::Life> life;
        Handler handler;
    };
    std::string source_;
    std::string name_;
    std::vector<Entry> handlers_;
};
