#include "engine/input/touch_input.h"

namespace ws {

class TouchInput::Reporter final : public InputSource {
public:
    explicit Reporter(TouchInput* owner) : owner_(owner) {}
    void Poll(InputFrame& frame, double) override {
        for (const std::string& b : owner_->buttons_) frame.HoldButton(b);
        for (const auto& [axis, v] : owner_->axes_) frame.SetAxis(axis, v);
        if (owner_->look_.x != 0) frame.SetAxis("Mouse X", owner_->look_.x);
        if (owner_->look_.y != 0) frame.SetAxis("Mouse Y", owner_->look_.y);
        // A look is one frame's displacement: it is reported once.
        owner_->look_ = {};
    }

private:
    TouchInput* owner_;
};

TouchInput& TouchInput::Of(Engine& engine) {
    if (auto* t = engine.Get<TouchInput>()) return *t;
    auto* t = engine.Add(std::make_unique<TouchInput>());
    if (auto* input = engine.Get<InputSystem>()) {
        // Both live until the engine ends, and nothing polls while it tears down.
        input->AddSource(std::make_unique<Reporter>(t));
    }
    return *t;
}

void TouchInput::Set(std::set<std::string> buttons, std::map<std::string, float> axes,
                     Vector2 look) {
    buttons_ = std::move(buttons);
    axes_ = std::move(axes);
    look_ = look;
}

}  // namespace ws
