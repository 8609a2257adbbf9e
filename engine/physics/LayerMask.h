#pragma once
#include <initializer_list>

template <class T>
class Schema;

// A set of object layers (0..31), one bit each. Scene data: {"value": 256} (layer 8 only).
struct LayerMask {
    int value = ~0;

    static void Describe(Schema<LayerMask>& s);
    static LayerMask Everything() { return {~0}; }
    static LayerMask Of(std::initializer_list<int> layers);
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && ((value >> layer) & 1) != 0; }
};
