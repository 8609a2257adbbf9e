/*
 * Adds up an offset from direction, speed and frame time and writes it to the material picked up
 * in Start; without a renderer Update leaves at once.
 */
#include "gameplay/Environment/UVScroller.h"

#include "engine/Schema.h"
#include "engine/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

REGISTER_COMPONENT(UVScroller);

void UVScroller::Describe(Schema<UVScroller>& s) {
    s.Field("targetRenderer", &UVScroller::targetRenderer)
        .Field("textureProperty", &UVScroller::textureProperty)
        .Field("scrollSpeed", &UVScroller::scrollSpeed)
        .Field("scrollDirection", &UVScroller::scrollDirection);
}

// The renderer's own copy, so other objects sharing the material keep still.
void UVScroller::Start() {
    if (targetRenderer) materialInstance = &targetRenderer->material();
}

void UVScroller::Update() {
    if (!materialInstance) return;
    // By default a 0.02 second frame adds (0, -0.02), so the rate does not depend on the frame
    // rate.
    currentOffset += scrollDirection * scrollSpeed * Time::deltaTime;
    materialInstance->SetTextureOffset(textureProperty, currentOffset);
}
