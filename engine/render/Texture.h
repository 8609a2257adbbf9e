#pragma once
#include "engine/Asset.h"

template <class T>
class Schema;

// A texture named by the scenes, from `assets/textures.json`; nothing is decoded.
class Texture : public Asset {
public:
    int width = 0;
    int height = 0;

    static void Describe(Schema<Texture>& s);
};
