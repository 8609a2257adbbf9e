/*
 * Of turns layer numbers into bits: {0, 8} gives 257; numbers outside 0..31 are skipped.
 */
#include "engine/physics/LayerMask.h"

#include "engine/Schema.h"

void LayerMask::Describe(Schema<LayerMask>& s) { s.Field("value", &LayerMask::value); }

LayerMask LayerMask::Of(std::initializer_list<int> layers) {
    LayerMask m{0};
    for (int l : layers)
        if (l >= 0 && l < 32) m.value |= 1 << l;
    return m;
}
