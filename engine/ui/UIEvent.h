#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Guard.h"
#include "engine/ui/BoundCall.h"
#include "engine/ui/Listener.h"

// A UI event (a click, a value change). Listeners bound in the scene run first, in scene
// order, then those added in code, in the order they were added. Each runs in its own guard:
// a failing listener is logged and the rest still run.
template <class... Args>
class UIEvent {
public:
    void AddListener(Listener<Args...> listener) { Edit().code.push_back(std::move(listener)); }
    // Removes every code-added listener equal to this one.
    void RemoveListener(const Listener<Args...>& listener) {
        if (lists_) std::erase(Edit().code, listener);
    }
    // Removes the code-added listeners; those bound in the scene stay.
    void RemoveAllListeners() {
        if (lists_) Edit().code.clear();
    }
    int ListenerCount() const { return lists_ ? static_cast<int>(lists_->code.size()) : 0; }

    // Walks the listeners as they stood when the call began: the call holds on to them, and
    // a listener added or removed meanwhile goes to a copy.
    void Invoke(Args... args) {
        std::shared_ptr<const Lists> lists = lists_;
        if (!lists) return;
        for (const BoundCall& call : lists->bound) Guarded(owner_, name_, [&] { call.Invoke(); });
        for (const auto& listener : lists->code) Guarded(owner_, name_, [&] { listener(args...); });
    }

    // The component whose guard lines name this event ("Button.onClick on 'Play'").
    void SetOwner(const Object* owner, const char* name) {
        owner_ = owner;
        name_ = name;
    }

    // Scene data: the bound calls.
    static void ReadJson(const Json& j, UIEvent& out, FieldResolver& resolver) {
        std::vector<BoundCall> bound;
        ReadValue(j, bound, resolver);
        out.Edit().bound = std::move(bound);
    }

private:
    struct Lists {
        std::vector<BoundCall> bound;
        std::vector<Listener<Args...>> code;
    };
    // The lists to change, copied first while a call walks them.
    Lists& Edit() {
        if (!lists_)
            lists_ = std::make_shared<Lists>();
        else if (lists_.use_count() > 1)
            lists_ = std::make_shared<Lists>(*lists_);
        return *lists_;
    }

    std::shared_ptr<Lists> lists_;  // none until the first listener
    const Object* owner_ = nullptr;
    const char* name_ = "listener";
};
