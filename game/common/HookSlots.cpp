/*
 * Recognises the tutorial level by the active scene's name alone.
 */
#include "game/common/HookSlots.h"

#include "platform/scenes.h"

bool InTutorialLevel() { return ws::Scenes::activeName() == "Level1"; }
