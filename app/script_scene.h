// What headless play reads of the running scene: object paths, UI objects and where they
// sit on the screen, where the view points, the birds, the aim marker, the gun, the dog and
// the level's state. Reading only: nothing here changes the game; the autopilot acts
// through the inputs alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/math.h"

#include "platform/object.h"

namespace ws {
class Camera;
class GameObject;
}  // namespace ws
class FirearmScript;

namespace wsapp {

// "LevelUI/Canvas/Pause/Box/Resume": the names from the scene root down.
std::string PathOf(const ws::GameObject* go);

// The object's path is `path` or ends with "/" + `path`.
bool PathEndsWith(const ws::GameObject* go, std::string_view path);

// An active object by its full path, or, failing that, the first active object in scene
// order whose path ends with `path` ("Pause/Box/Resume", "DogUnleashed").
ws::GameObject* FindByPath(std::string_view path);

// The screen point at the centre of a UI object's rectangle; nullopt when it has none.
std::optional<ws::Vector2> ScreenCentre(const ws::GameObject* go);

// Directions as the look components turn them: yaw about the up axis (positive turns
// right), pitch about the left axis (positive looks up), in degrees.
float YawOf(ws::Vector3 direction);
float PitchOf(ws::Vector3 direction);

// Where the player looks from and towards. `yaw` and `pitch` include the turn the look
// components are still easing into, so that steering by them does not overshoot.
struct View {
    ws::Vector3 origin;
    ws::Vector3 forward;  // where the camera points now
    float yaw = 0, pitch = 0;
    float sensX = 6, sensY = 6;  // degrees per unit of "Mouse X" / "Mouse Y"
    float minPitch = -70, maxPitch = 70;
    float lag = 0;  // seconds the eased view trails the wanted one by
};
// `camera`: the main camera, kept between calls; looked up again only once it is gone.
std::optional<View> CurrentView(ws::Ref<ws::Camera>& camera, float frameSeconds);

// The point to aim at: the centre of the object's first collider, else its position.
ws::Vector3 AimPoint(const ws::GameObject* go);

// Birds: active, tagged "Bird", not yet shot.
bool IsLiveBird(const ws::GameObject* go);
bool IsRedBird(const ws::GameObject* go);
// A bird's flying speed, metres per second (0 for anything else).
float BirdSpeed(const ws::GameObject* go);

// The object the view ray meets first (what the aim marker reacts to), or null.
ws::GameObject* UnderCrosshair(const View& view);
// Nothing solid between the eye and the object.
bool InSight(const View& view, const ws::GameObject* go);
// The aim marker shows red (the view points at a bird).
bool MarkerRed();

struct Gun {
    int magazine = 0, clipSize = 0;
    bool reloading = false;
    // A launcher's round flies at `roundSpeed` (metres per second) and falls at
    // `roundGravity` (metres per second squared); 0 for a gun whose shot is a ray.
    float roundSpeed = 0, roundGravity = 0;
};
// `gun`: the weapon in hand, kept between calls; looked up again once it is put away.
std::optional<Gun> ActiveGun(ws::Ref<FirearmScript>& gun);

// The level's dog, when it is out in the field.
ws::GameObject* TheDog();
// The dog rests and a shot bird waits to be fetched, and its button can be pressed.
bool DogCanFetch();

// The dog is on its way out to a bird. Shooting now would send it after the newer bird.
bool DogOnItsWayOut();
// The dog on its way out: where it is, the bird it runs to, and the point it brings it back
// to (its way home, else the hunter).
struct DogRun {
    ws::Vector3 dog, target, home;
};
std::optional<DogRun> DogOutRun();
// The level still asks for more fetches than the dog has brought.
bool FetchesMissing();
// Seconds left on the level's countdown, when it has one.
std::optional<double> SecondsLeft();
// Birds hunted so far and the hunt target.
struct HuntCount {
    int hunted = 0, target = 0;
};
std::optional<HuntCount> HuntSoFar();
// The hunt and points targets are met and only the fetch target is still open.
bool OnlyFetchesMissing();

// The level is being played: not paused, lost or rated.
bool LevelInPlay();

}  // namespace wsapp
