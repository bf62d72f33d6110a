// An animated panel: a screen of the interface that opens and closes through its animator's
// "isOpen" flag and takes touches only while that animation rests in "Open".
#pragma once

#include "platform/animation.h"
#include "platform/component.h"
#include "platform/ui.h"

class Menu1 : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<Menu1>& t);

    ws::Ref<ws::Animator> _animator;        // on the same object, taken at creation
    ws::Ref<ws::CanvasGroup> _canvasGroup;  // on the same object, taken at creation

    // The animator's "isOpen"; the panel keeps no state of its own.
    bool isOpen() const;
    void set_isOpen(bool open);

    void Awake() override;
    void Update() override;

    // The panel switching the main menu and the in-level menu share. An unset `menu` is
    // skipped; Show and ShowOver do nothing while no panel is current.
    static void SetOpen(Menu1* menu, bool open);
    // Closes the current panel, makes `menu` current and opens it.
    static void Show(ws::Ref<Menu1>& current, Menu1* menu);
    // Makes `menu` current and opens it over the current one, which stays open.
    static void ShowOver(ws::Ref<Menu1>& current, Menu1* menu);

private:
    void ApplyInteractivity();
};
