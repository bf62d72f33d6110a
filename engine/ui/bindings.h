// Calling a button's or slider's bindings: an operation, by name, of a component of the
// target object.
#pragma once

#include <string>

#include "platform/component.h"

namespace ws::ui {

// Calls `b.operation` with `argument` on the component named by `b.component` (or on the
// first component whose type offers the operation). When nothing offers it, logs an error
// naming `source`, the target and the operation, and returns false.
bool InvokeBinding(const CallBinding& b, const Component& source, const Value& argument);

// "Canvas/Pause/Resume": an object's path from its scene root, for messages.
std::string PathOf(const GameObject* go);

}  // namespace ws::ui
