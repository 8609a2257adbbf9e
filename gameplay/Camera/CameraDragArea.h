#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"

class CameraFollow;

// A screen area that turns pointer drags on it into orbit turns of the camera. All pointers
// share one last position.
class CameraDragArea : public Behaviour {
public:
    Ref<CameraFollow> cameraFollow;  // scene data

    static void Describe(Schema<CameraDragArea>& s);

protected:
    void OnPointerDown(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;

private:
    bool isDragging = false;
    Vector2 lastPosition{};
};
