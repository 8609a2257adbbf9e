#pragma once
#include <cstddef>

#include "core/Event.h"

class EventManager;

// One event of the hub. Its handler list is the hub's own: anyone subscribes and unsubscribes
// (with a handler made anew) and may ask whether anyone listens, but only the hub raises it,
// through its DoFire raisers. Main thread only, as every Event.
template <class... Args>
class HubEvent {
public:
    using HandlerType = Handler<Args...>;
    template <auto Operation>
    using Receiver = typename HandlerType::template ReceiverOf<Operation>;

    constexpr HubEvent() noexcept = default;
    HubEvent(const HubEvent&) = delete;
    HubEvent& operator=(const HubEvent&) = delete;

    void Add(const HandlerType& handler) { handlers.Add(handler); }
    void Remove(const HandlerType& handler) { handlers.Remove(handler); }
    template <auto Operation>
    void Add(Receiver<Operation>* receiver) { handlers.template Add<Operation>(receiver); }
    template <auto Operation>
    void Remove(Receiver<Operation>* receiver) { handlers.template Remove<Operation>(receiver); }
    bool HasHandlers() const noexcept { return handlers.HasHandlers(); }
    std::size_t Count() const noexcept { return handlers.Count(); }

private:
    friend class EventManager;
    void Raise(Args... args) { handlers.Raise(args...); }

    Event<Args...> handlers;
};
