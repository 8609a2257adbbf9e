/*
 * Turns pointer movement into orbit turns: a press arms the drag and stores its position, drag
 * events pass on the step since the stored position, and a release disarms it.
 */
#include "gameplay/Camera/CameraDragArea.h"

#include "engine/Schema.h"
#include "engine/ui/PointerEventData.h"
#include "gameplay/Camera/CameraFollow.h"

REGISTER_COMPONENT(CameraDragArea);

void CameraDragArea::Describe(Schema<CameraDragArea>& s) {
    s.Field("cameraFollow", &CameraDragArea::cameraFollow);
    s.Field("isDragging", &CameraDragArea::isDragging);
    s.Field("lastPosition", &CameraDragArea::lastPosition);
}

void CameraDragArea::OnPointerDown(const PointerEventData& eventData) {
    isDragging = true;
    lastPosition = eventData.position;
}

void CameraDragArea::OnDrag(const PointerEventData& eventData) {
    if (!isDragging) return;
    // Must come before the store below: a move from (100, 50) to (110, 45) gives (10, -5).
    cameraFollow->ManualRotate(eventData.position - lastPosition);
    lastPosition = eventData.position;
}

void CameraDragArea::OnPointerUp(const PointerEventData&) { isDragging = false; }
