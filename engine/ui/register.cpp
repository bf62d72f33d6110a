#include "engine/ui/register.h"

#include "platform/ui.h"

namespace ws {

void RegisterUiTypes() {
    // Bases first: their fields are copied into the types built on them.
    RegisterType<Graphic>("Graphic");
    RegisterType<Selectable>("Selectable");
    RegisterType<RectTransform>("RectTransform");
    RegisterType<Canvas>("Canvas");
    RegisterType<CanvasGroup>("CanvasGroup");
    RegisterType<RectMask2D>("RectMask2D");
    RegisterType<Image>("Image");
    RegisterType<Text>("Text");
    RegisterType<Button>("Button");
    RegisterType<Slider>("Slider");
    RegisterType<ScrollRect>("ScrollRect");
}

}  // namespace ws
