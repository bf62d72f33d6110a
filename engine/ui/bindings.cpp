/*
 * Carries out the operation a UI binding names on its target object. InvokeBinding tries the
 * target's components in order and calls the first that fits the wanted type and offers the
 * operation for the argument. When there is no target or no such component, it logs the source's
 * type and path and returns false.
 */
#include "engine/ui/bindings.h"
#include "engine/core/engine_access.h"

#include "platform/log.h"
#include "platform/transform.h"

namespace ws::ui {

std::string PathOf(const GameObject* go) {
    if (!go) return "(none)";
    std::string path = go->name();
    // Climbs to the root, putting each parent in front: "Play", "Menu/Play", "Canvas/Menu/Play".
    for (Transform* t = go->transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

namespace {
bool Matches(const Component& c, const std::string& wanted) {
    if (wanted.empty()) return true;
    if (!c.type()) return false;
    if (c.type()->name == wanted) return true;
    // The type lookup lets a binding that names a base type reach components derived from it.
    const TypeInfo* w = FindType(wanted);
    return w && c.type()->IsA(w);
}
}  // namespace

bool InvokeBinding(const CallBinding& b, const Component& source, const Value& argument) {
    std::string who = (source.type() && !source.type()->name.empty() ? source.type()->name
                                                                     : std::string("Control")) +
                      " '" + PathOf(source.gameObject()) + "'";
    GameObject* target = b.target.get();
    if (!target) {
        Log::Error(who + ": the binding of '" + b.operation + "' has no target");
        return false;
    }
    // Bindings reach a component whatever its state, as a scene designer wired it.
    for (const auto& c : target->components()) {
        if (c->engineState(ws::EngineOnly()).destroying || !c->type() || !Matches(*c, b.component)) continue;
        if (const OperationInfo* op = c->type()->FindOperation(b.operation, argument)) {
            op->call(c.get(), argument);
            // Returns at once, so one component answers and the loop never continues over a list
            // the operation may have changed.
            return true;
        }
    }
    std::string what = b.component.empty() ? "no component" : "no component '" + b.component + "'";
    Log::Error(who + ": " + what + " on '" + PathOf(target) + "' offers the operation '" +
               b.operation + "'" + (argument.isNone() ? "" : " taking " + argument.ToString()));
    return false;
}

}  // namespace ws::ui
