/*
 * Ties each prop component to the string name the engine's type registry knows it by. Every
 * component header included here has one matching line in the function, with a name spelled
 * exactly like its class. The string is written out by hand, so renaming a class does not change
 * its registered name. A new prop needs both its include and its line.
 */
#include "game/props/register.h"

#include "game/props/CameraShake.h"
#include "game/props/ImpactAudio.h"
#include "game/props/Ladder.h"
#include "game/props/Lightflicker.h"
#include "game/props/LookAtCamera.h"
#include "game/props/PracticeRange.h"
#include "game/props/TriggerClip.h"
#include "game/props/TriggerWeapon.h"
#include "game/props/breakablelight.h"
#include "game/props/crate.h"
#include "game/props/door1.h"
#include "game/props/explosive.h"
#include "game/props/footsounds.h"
#include "game/props/gamecontrol1.h"
#include "game/props/grenade.h"
#include "game/props/grenadepickup.h"
#include "game/props/gunSpring.h"
#include "game/props/playrandomsound.h"
#include "game/props/pushbodies.h"
#include "game/props/rangewalker.h"
#include "game/props/smoothLookAt.h"
#include "game/props/triggerdamage.h"
#include "game/props/waitAndDestroy.h"
#include "game/props/rocket.h"
#include "game/props/remotebomb.h"
#include "game/props/shell.h"
#include "game/props/molotovcocktail.h"
#include "game/props/flamedamage.h"

void RegisterPropsTypes() {
    ws::RegisterType<grenade>("grenade");
    ws::RegisterType<waitAndDestroy>("waitAndDestroy");
    ws::RegisterType<CameraShake>("CameraShake");
    ws::RegisterType<Lightflicker>("Lightflicker");
    ws::RegisterType<LookAtCamera>("LookAtCamera");
    // Its base Breakage has no line of its own here; explosive::Reflect calls ReflectBreakage to
    // describe the shared part.
    ws::RegisterType<explosive>("explosive");
    ws::RegisterType<crate>("crate");
    ws::RegisterType<breakablelight>("breakablelight");
    ws::RegisterType<pushbodies>("pushbodies");
    ws::RegisterType<TriggerClip>("TriggerClip");
    ws::RegisterType<TriggerWeapon>("TriggerWeapon");
    // Handled like the breakables: the Pickup base is described through ReflectPickup, called from
    // this type's Reflect.
    ws::RegisterType<grenadepickup>("grenadepickup");
    ws::RegisterType<triggerdamage>("triggerdamage");
    ws::RegisterType<door1>("door1");
    ws::RegisterType<Ladder>("Ladder");
    ws::RegisterType<ImpactAudio>("ImpactAudio");
    ws::RegisterType<footsounds>("footsounds");
    ws::RegisterType<playrandomsound>("playrandomsound");
    ws::RegisterType<gunSpring>("gunSpring");
    ws::RegisterType<smoothLookAt>("smoothLookAt");
    // Its Reflect is empty, so the type is known by name but exposes no fields.
    ws::RegisterType<gamecontrol1>("gamecontrol1");
    ws::RegisterType<PracticeRange>("PracticeRange");
    ws::RegisterType<rangewalker>("rangewalker");
    ws::RegisterType<rocket>("rocket");
    // Besides its fields, this type's Reflect names two operations, "detonate" and "explode".
    ws::RegisterType<remotebomb>("remotebomb");
    ws::RegisterType<shell>("shell");
    ws::RegisterType<molotovcocktail>("molotovcocktail");
    ws::RegisterType<flamedamage>("flamedamage");
}
