// The controllers that live for the whole run keep their first copy: it registers itself and
// survives scene loads, and a copy arriving with a later scene removes its own object.
#pragma once

#include "platform/gameobject.h"

// True for the copy that stays.
template <typename T>
bool StayForTheRun(ws::Ref<T>& instance, T* self) {
    if (instance && instance.get() != self) {
        ws::Destroy(self->gameObject());
        return false;
    }
    instance = self;
    ws::DontDestroyOnLoad(self->gameObject());
    return true;
}
