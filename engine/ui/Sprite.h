#pragma once
#include "engine/Asset.h"
#include "engine/Ref.h"

class Texture;
template <class T>
class Schema;

// An image for the UI, from `assets/sprites.json`.
class Sprite : public Asset {
public:
    Ref<Texture> texture;  // optional

    static void Describe(Schema<Sprite>& s);
};
