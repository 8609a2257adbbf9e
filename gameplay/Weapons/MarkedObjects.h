#pragma once
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"

// Switches the object of every marker of one kind, in list order; other kinds stay as they are.
template <class Marker, class Kind>
void SwitchMarked(const std::vector<Ref<Marker>>& markers, Kind kind, bool on) {
    for (const Ref<Marker>& marker : markers)
        if (marker->myType == kind) marker->gameObject().SetActive(on);
}
