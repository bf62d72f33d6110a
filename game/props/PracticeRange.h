// The practice range's keeper: hands the player the gun the shop sent them to try (every
// gun is on the wheel there, bought or not), and takes them back to the main menu. The
// range has no timer, no birds, no coins and no saved progress: nothing here writes a key.
// Like a level, it takes the menu's banner down.
#pragma once

#include "platform/component.h"
#include "platform/gameobject.h"

class weaponselector;

class PracticeRange : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<PracticeRange>& t);

    ws::Ref<weaponselector> inventory;

    // Placed after the player in the scene, so the inventory has woken and not yet started.
    void Awake() override;
    void Update() override;
    void Leave();
};
