#include "app/bot_plan.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace wsapp::botplan {
namespace {

double Flat(ws::Vector3 a, ws::Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The dog runs about this fast (metres per second): a metre of its run costs 1/6 s.
constexpr double kDogSpeed = 6.0;
// How much of the dog's run a hunter weighs against the turn to a bird. Not every bird is
// fetched, so a metre of the dog's way is worth less than the dog's time over it.
constexpr double kRunWeight = 0.5;
constexpr double kSpeedWeight = 0.05;  // seconds per metre per second of the bird's speed

}  // namespace

double DogDelaySeconds(double skill) {
    const double lack = 1.0 - std::clamp(skill, 0.0, 1.0);
    return 0.15 + 3.0 * lack * lack;
}

double DogCare(double skill) { return std::clamp((skill - 0.5) / 0.45, 0.0, 1.0); }

double DetourAllowance(double care) {
    if (care <= 0) return std::numeric_limits<double>::infinity();
    return 40.0 * (1.0 - std::min(care, 1.0));
}

double DogDetour(ws::Vector3 dog, ws::Vector3 target, ws::Vector3 candidate, ws::Vector3 home) {
    const double now = Flat(dog, target) + Flat(target, home);
    const double then = Flat(dog, candidate) + Flat(candidate, home);
    return then - now;
}

std::optional<double> InterceptSeconds(ws::Vector3 from, ws::Vector3 at, ws::Vector3 velocity,
                                       double speed) {
    // |d + v t| = s t: (v.v - s^2) t^2 + 2 (d.v) t + d.d = 0, smallest t > 0.
    const ws::Vector3 d = at - from;
    const double a = ws::Vector3::Dot(velocity, velocity) - speed * speed;
    const double b = 2.0 * ws::Vector3::Dot(d, velocity);
    const double c = ws::Vector3::Dot(d, d);
    if (c <= 0) return 0.0;
    if (std::abs(a) < 1e-9) {
        if (b >= 0) return std::nullopt;
        return -c / b;
    }
    const double disc = b * b - 4 * a * c;
    if (disc < 0) return std::nullopt;
    const double root = std::sqrt(disc);
    double best = -1;
    for (double t : {(-b - root) / (2 * a), (-b + root) / (2 * a)})
        if (t > 0 && (best < 0 || t < best)) best = t;
    if (best < 0) return std::nullopt;
    return best;
}

ws::Vector3 AimAhead(ws::Vector3 from, ws::Vector3 at, ws::Vector3 velocity, double speed,
                     double gravity) {
    std::optional<double> t = InterceptSeconds(from, at, velocity, speed);
    if (!t) return at;
    ws::Vector3 meet = at + velocity * static_cast<float>(*t);
    meet.y += static_cast<float>(0.5 * gravity * *t * *t);
    return meet;
}

double HuntSlack(double secondsLeft, double seconds, int hunted, int target) {
    if (hunted >= target) return std::numeric_limits<double>::infinity();
    // Before the first birds the pace is a guess: about the rifle's, a bird every 1.8 s.
    constexpr double kFirstPace = 1.8;
    constexpr int kBirdsToJudge = 3;
    const double pace = hunted >= kBirdsToJudge ? seconds / hunted : kFirstPace;
    return secondsLeft - (target - hunted) * pace;
}

double PickCost(double turnDegrees, double turnSpeed, double groundDistance, double birdSpeed,
                double care) {
    const double turn = turnSpeed > 0 ? turnDegrees / turnSpeed : turnDegrees;
    return turn + care * (kRunWeight * groundDistance / kDogSpeed + kSpeedWeight * birdSpeed);
}

}  // namespace wsapp::botplan
