#pragma once
#include <vector>

#include "core/GameTypes.h"
#include "engine/Behaviour.h"

class SelectionItem;

// The accessories on the player: shows the menu's choice at the start; the item station
// shows and hides kinds afterwards.
class ProbesEnabler : public Behaviour {
public:
    std::vector<Ref<SelectionItem>> Objects;  // scene data

    static void Describe(Schema<ProbesEnabler>& s);

    void ActiveObj(ItemType type);
    void DeActiveObj(ItemType type);

protected:
    void Start() override;
};
