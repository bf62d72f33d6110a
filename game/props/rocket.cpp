/*
 * Detects a hit in two ways, by physics contact and by checking the path covered between frames.
 * Both end in Explode, whose flag lets only the first through. Start must begin the path before
 * Update tests it.
 */
#include "game/props/rocket.h"

#include "platform/log.h"
#include "platform/physics.h"
#include "platform/transform.h"

void rocket::Reflect(ws::TypeBuilder<rocket>& t) {
    t.field("speed", &rocket::speed).field("explosion", &rocket::explosion).field("waitTime", &rocket::waitTime);
}

void rocket::Start() {
    ws::Destroy(gameObject(), waitTime);
    path_.Begin(transform()->position());
}

void rocket::Update() {
    if (exploded_) return;
    if (auto* body = GetComponent<ws::Rigidbody>()) body->AddRelativeForce({0, 0, speed});
    ws::RaycastHit hit;
    if (path_.Crossed(transform()->position(), hit)) {
        // Explode spawns the blast at the rocket's own position, so the rocket is first put at the
        // hit point.
        transform()->SetPosition(hit.point);
        Explode();
    }
}

void rocket::OnCollisionEnter(const ws::Collision&) { Explode(); }

void rocket::Explode() {
    if (exploded_) return;
    exploded_ = true;
    if (ws::GameObject* templ = explosion.get())
        ws::Instantiate(templ, transform()->position(), ws::Quaternion::identity());
    else
        ws::Log::Warning("rocket " + gameObject()->name() + ": no explosion, it goes out silently");
    ws::Destroy(gameObject());
}
