#include "game/hunt/register.h"

#include "game/hunt/BirdController.h"
#include "game/hunt/BirdsMoving.h"
#include "game/hunt/CameraShake2.h"
#include "game/hunt/DogAI.h"
#include "game/hunt/DogMarker.h"
#include "game/hunt/HitMark.h"
#include "game/hunt/RedBirdCue.h"
#include "game/hunt/raycastfire.h"

void RegisterHuntTypes() {
    ws::RegisterType<BirdController>("BirdController");
    ws::RegisterType<BirdsMoving>("BirdsMoving");
    ws::RegisterType<raycastfire>("raycastfire");
    ws::RegisterType<DogAI>("DogAI");
    ws::RegisterType<DogMarker>("DogMarker");
    ws::RegisterType<HitMark>("HitMark");
    ws::RegisterType<RedBirdCue>("RedBirdCue");
    ws::RegisterType<CameraShake2>("CameraShake2");
}
