#pragma once
#include "engine/Behaviour.h"

class Button;

// The pointing hand on the inventory button during the tutorial; a tap moves the tutorial on.
class InventoryBtnDemo : public Behaviour {
public:
    int nextpath = 0;          // scene data
    Ref<Button> mybutton;      // scene data
    Ref<GameObject> handimage;  // scene data

    static void Describe(Schema<InventoryBtnDemo>& s);

    void ShowPointer(bool obj);
    void showPath();

protected:
    void OnEnable() override;
    void OnDisable() override;
};
