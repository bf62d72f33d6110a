// The judgements of the headless hunter that need no scene: how a skill plays the dog, how
// far ahead of a bird a slow round must go, and how much a shot would lengthen the dog's
// run. The autopilot reads the scene and asks these; kept apart so they can be checked on
// plain numbers.
#pragma once

#include <optional>

#include "platform/math.h"

namespace wsapp::botplan {

// How long after a bird is down the hunter presses the dog button. A beginner forgets the
// dog for a while; a good hunter sends it at once.
double DogDelaySeconds(double skill);

// 0..1: how much the hunter plays the dog. 0 shoots whatever comes, whatever the dog does;
// 1 never turns a dog on its way out towards a bird farther off, and picks near birds.
double DogCare(double skill);

// Metres of extra run the hunter accepts from a shot that turns the dog on its way out:
// unlimited at no care, none at full care.
double DetourAllowance(double care);

// The extra metres the dog runs if, on its way from `dog` to `target` and then `home`, it
// is sent to `candidate` instead. Negative: the new bird is on a shorter way. Heights are
// left out: the dog runs over the ground.
double DogDetour(ws::Vector3 dog, ws::Vector3 target, ws::Vector3 candidate, ws::Vector3 home);

// Seconds after which a round leaving `from` at `speed` meets a point now at `at` moving
// at `velocity`; nullopt when it can never catch it.
std::optional<double> InterceptSeconds(ws::Vector3 from, ws::Vector3 at, ws::Vector3 velocity,
                                       double speed);

// Where to point so that a round of `speed`, falling under `gravity` (metres per second
// squared, 0 for one that flies straight), meets the bird: its place at the meeting time,
// raised by the drop over that flight. The bird's own place when it can not be caught.
ws::Vector3 AimAhead(ws::Vector3 from, ws::Vector3 at, ws::Vector3 velocity, double speed,
                     double gravity);

// Seconds to spare on the hunt target: the time left less what the birds still to hunt take
// at the hunter's own pace so far (`seconds` played for `hunted` birds). Large when the
// target is made.
double HuntSlack(double secondsLeft, double seconds, int hunted, int target);

// What choosing a bird costs, in seconds: the turn to it, and for a hunter who plays the dog
// the dog's run to where it falls and a little for a fast bird, harder to hit.
double PickCost(double turnDegrees, double turnSpeed, double groundDistance, double birdSpeed,
                double care);

}  // namespace wsapp::botplan
