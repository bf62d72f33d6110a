// What the loading labels share: a label that follows one pending scene load and shows its
// progress as a whole percentage ("45%"). Each subsystem's label names the load it follows
// (the menu's level load, the tap-to-continue load, the in-level load).
#pragma once

#include <memory>
#include <string>

#include "platform/component.h"
#include "platform/scenes.h"

namespace ws {
class Text;
}

class LoadingPercentageBase : public ws::Component {
public:
    float Fill_Amount = 0;
    ws::Ref<ws::Text> _MyText;

    void Awake() override;
    void Update() override;

    // "45%" for 0.456.
    static std::string Label(float progress);

protected:
    virtual std::shared_ptr<ws::AsyncLoad> Operation() const = 0;
    virtual bool logsFill() const { return false; }

    template <typename T>
    static void ReflectLabel(ws::TypeBuilder<T>& t) {
        t.field("Fill_Amount", static_cast<float T::*>(&T::Fill_Amount))
            .field("_MyText", static_cast<ws::Ref<ws::Text> T::*>(&T::_MyText));
    }
};
