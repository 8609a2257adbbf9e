/*
 * Turns an exception caught by a guard into one error line, its type and message followed by the
 * place it escaped from, built from whatever the caller knows about the owner.
 */
#include "engine/Guard.h"

#include <fmt/format.h>

#include <string>
#include <typeinfo>

#include "engine/Debug.h"
#include "engine/GameObject.h"

namespace {
std::string Explain(std::exception_ptr error) {
    try {
        // An exception_ptr can't be read directly, so it is thrown again here to sort
        // std::exception from the rest.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return fmt::format("{}: {}", TypeNameOf(typeid(e)), e.what());
    } catch (...) {
    }
    return "unknown exception";
}
}  // namespace

namespace detail {
void ReportCallbackFailure(const Object* who, const char* callback, std::exception_ptr error) {
    std::string where;
    // Tried first because a component can also name its object; a null who fails the cast and ends
    // up as the callback name alone.
    if (auto* c = dynamic_cast<const Component*>(who))
        where = fmt::format("{}.{} on '{}'", c->TypeName(), callback, c->gameObject().name);
    else if (who)
        where = fmt::format("{}.{}", who->DebugName(), callback);
    else
        where = callback;
    Debug::LogError(fmt::format("{} in {}", Explain(error), where));
}

void ReportCallbackFailure(const char* who, const char* callback, std::exception_ptr error) {
    Debug::LogError(fmt::format("{} in {}.{}", Explain(error), who, callback));
}
}  // namespace detail
