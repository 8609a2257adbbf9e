/*
 * Turns a failed handle access into an error: without a life block "not set", otherwise
 * "destroyed" with its recorded name.
 */
#include "engine/Ref.h"

#include <fmt/format.h>

namespace detail {
void ThrowMissing(const std::type_info& type, const Life* life) {
    if (!life) throw MissingReferenceError(fmt::format("The reference to a {} is not set", TypeNameOf(type)));
    throw MissingReferenceError(fmt::format("The {} has been destroyed but is still being accessed", life->what));
}
}  // namespace detail
