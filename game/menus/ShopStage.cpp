/*
 * Drives what the shop shows and the coat a dog wears in a level. A tab press enters through
 * ActivatingPanel, which switches the panel, button mark, background and model that share one
 * index. A model that comes up is fitted to its stage in RevolvingGuns::Start and then turned in
 * Update, while ShopStageView keeps the stage camera's viewport matched to a UI rectangle.
 * EquippedWeapon copies label texts when asked, and DogSkinSelection reads the saved choice once,
 * in Awake.
 */
#include "game/menus/ShopStage.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/common/Menu1.h"
#include "game/common/SavedKeys.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/renderer.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "platform/ui.h"

namespace {
const ws::Color kYellow{1, 0.92f, 0.016f, 1};

// Both states write scale and colour outright, so a button's own authored scale or tint does not
// survive the first call. A button without an image changes size only.
void Mark(ws::GameObject* button, bool on) {
    if (!button) return;
    const float s = on ? 1.2f : 1.0f;
    button->transform()->SetLocalScale({s, s, s});
    if (auto* img = button->GetComponent<ws::Image>()) img->color = on ? kYellow : ws::Color::white();
}

void SetActive(const ws::Ref<ws::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

void SelectionPaneling::Reflect(ws::TypeBuilder<SelectionPaneling>& t) {
    t.field("selectionPanel", &SelectionPaneling::selectionPanel)
        .field("bgSelection", &SelectionPaneling::bgSelection)
        .field("selectButtons", &SelectionPaneling::selectButtons)
        .field("bgObject", &SelectionPaneling::bgObject)
        .field("modelsActivate", &SelectionPaneling::modelsActivate)
        .operation("ActivatingPanel", &SelectionPaneling::ActivatingPanel)
        .operation("DeactivateAllModels", &SelectionPaneling::DeactivateAllModels);
}

// Only the first button's mark is set here; panels, background and models keep their state until
// ActivatingPanel runs.
void SelectionPaneling::Start() {
    if (!selectButtons.empty()) Mark(selectButtons[0].get(), true);
}

// The length of selectionPanel sets how many tabs are handled; the other lists may be shorter and
// are bounds-checked, and entries past the last panel are left alone. A value that matches no tab,
// such as -1, switches off what the loop reaches and keeps the old background.
void SelectionPaneling::ActivatingPanel(int value) {
    for (size_t i = 0; i < selectionPanel.size(); ++i) {
        const bool on = static_cast<int>(i) == value;
        if (on && bgObject && i < bgSelection.size())
            if (auto* img = bgObject->GetComponent<ws::Image>()) img->sprite = bgSelection[i];
        if (i < selectButtons.size()) Mark(selectButtons[i].get(), on);
        SetActive(selectionPanel[i], on);
        if (i < modelsActivate.size()) SetActive(modelsActivate[i], on);
    }
}

// Panels and button marks stay as they are, so a later ActivatingPanel call brings the tab's model
// back.
void SelectionPaneling::DeactivateAllModels() {
    for (auto& m : modelsActivate) SetActive(m, false);
}

void EquippedWeapon::Reflect(ws::TypeBuilder<EquippedWeapon>& t) {
    t.field("dogText", &EquippedWeapon::dogText)
        .field("birdText", &EquippedWeapon::birdText)
        .field("gunText", &EquippedWeapon::gunText)
        .field("equippedText", &EquippedWeapon::equippedText)
        .operation("EquippedTextUpdate", &EquippedWeapon::EquippedTextUpdate);
}

// The last component to awake is the one that `instance` refers to.
void EquippedWeapon::Awake() { instance = this; }

// The texts are copied at the moment of the call, not linked, so it has to run again after a
// source label changes. A missing label on either side leaves that pair untouched.
void EquippedWeapon::EquippedTextUpdate() {
    ws::Log::Info("I am here");
    const ws::Ref<ws::Text>* from[3] = {&dogText, &birdText, &gunText};
    for (size_t i = 0; i < 3 && i < equippedText.size(); ++i)
        if (ws::Text* to = equippedText[i].get())
            if (ws::Text* src = from[i]->get()) to->text = src->text;
}

void RevolvingGuns::Reflect(ws::TypeBuilder<RevolvingGuns>& t) {
    t.field("fitRadius", &RevolvingGuns::fitRadius).field("fitHeight", &RevolvingGuns::fitHeight);
}

std::vector<ws::Vector3> RevolvingGuns::ModelCorners(const ws::GameObject& model) {
    std::vector<ws::Vector3> out;
    for (ws::MeshRenderer* r : model.GetComponentsInChildren<ws::MeshRenderer>(true)) {
        ws::Mesh* mesh = r->mesh.get();
        if (!mesh) continue;
        mesh->Make();
        const ws::Vector3 lo = mesh->boundsMin, hi = mesh->boundsMax;
        // The three low bits of i choose low or high per axis: i = 5 (binary 101) gives hi.x,
        // lo.y, hi.z. The box is transformed corner by corner because a rotated renderer turns it
        // out of line with the world axes.
        for (int i = 0; i < 8; ++i)
            out.push_back(r->transform()->TransformPoint(
                {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z}));
    }
    return out;
}

// The turn is about the vertical through the object's origin. A fitted model is first
// centred on that line (a gun's origin sits at its grip, far from the middle of its
// length), then scaled down if its furthest corner is still beyond `fitRadius` from it, or
// `fitHeight` above or below the origin (a bow stands tall).
void RevolvingGuns::Start() {
    // With no radius the whole fit is skipped, including the `fitHeight` limit.
    if (fitRadius <= 0) return;
    ws::Transform* self = transform();
    std::vector<ws::Vector3> corners = ModelCorners(*gameObject());
    if (corners.empty()) return;
    // The extents are measured in the object's own space, the space its children's local positions
    // use, and start from a real corner so that a zero never widens them.
    ws::Vector3 lo = self->InverseTransformPoint(corners[0]), hi = lo;
    for (const ws::Vector3& c : corners) {
        const ws::Vector3 l = self->InverseTransformPoint(c);
        lo = {std::min(lo.x, l.x), std::min(lo.y, l.y), std::min(lo.z, l.z)};
        hi = {std::max(hi.x, l.x), std::max(hi.y, l.y), std::max(hi.z, l.z)};
    }
    // The negated middle of the extents: x from -1 to 3 has its middle at 1, so the children move
    // by -1. Height is left alone, and moving the children instead of the object keeps the axis
    // where it is.
    const ws::Vector3 shift{-(lo.x + hi.x) / 2, 0, -(lo.z + hi.z) / 2};
    for (int i = 0; i < self->childCount(); ++i) {
        ws::Transform* child = self->GetChild(i);
        child->SetLocalPosition(child->localPosition() + shift);
    }
    const ws::Vector3 axis = self->position();
    float shrink = 1;
    // The corners are gathered again because the shift has moved them. Distances are now in world
    // units, like the two limits.
    for (const ws::Vector3& c : ModelCorners(*gameObject())) {
        // The tightest ratio wins: a radius of 2 with a corner 4 away gives 0.5, while corners
        // inside the radius give more than 1 and change nothing. The small floor prevents a
        // division by zero for a corner on the axis.
        shrink = std::min(shrink, fitRadius / std::max(1e-6f, std::hypot(c.x - axis.x, c.z - axis.z)));
        if (fitHeight > 0) shrink = std::min(shrink, fitHeight / std::max(1e-6f, std::abs(c.y - axis.y)));
    }
    // Scaling about the origin, which lies on the axis, shortens the corner distances by one
    // common factor, so a single pass is enough.
    if (shrink < 1) self->SetLocalScale(self->localScale() * shrink);
}

void RevolvingGuns::Update() {
    // World space keeps the turn about the vertical even when the object itself is tilted.
    transform()->Rotate(ws::Vector3::up(), 5.0f * ws::Time::smoothDeltaTime(), ws::Space::World);
}

void ShopStageView::Reflect(ws::TypeBuilder<ShopStageView>& t) {
    t.field("stageCamera", &ShopStageView::stageCamera)
        .field("area", &ShopStageView::area)
        .field("panel", &ShopStageView::panel);
}

void ShopStageView::LateUpdate() {
    ws::Camera* cam = stageCamera.get();
    if (!cam) return;
    // The search starts at the parent and stops at the nearest Menu1. The result is stored in
    // `panel`, so the climb is repeated only while none has been found.
    if (!panel)  // the panel the stage sits in, unless one is named
        for (ws::Transform* t = transform()->parent(); t && !panel; t = t->parent())
            panel = t->gameObject()->GetComponent<Menu1>();
    const bool open = panel && panel->isOpen() && area;
    cam->set_enabled(open);
    if (!open) return;
    ws::Vector2 c[4];
    area->GetScreenCorners(c);
    // At least 1, so that a window of zero size cannot cause a division by zero.
    const float w = static_cast<float>(std::max(1, ws::Screen::width()));
    const float h = static_cast<float>(std::max(1, ws::Screen::height()));
    // Corners 0 and 2 are opposite, and the viewport is a fraction of the screen: x from 200 to
    // 600 on a width of 800 gives a left edge of 0.25 and a width of 0.5. It is recomputed on each
    // pass while open, so it follows a resize.
    cam->rect = {c[0].x / w, c[0].y / h, (c[2].x - c[0].x) / w, (c[2].y - c[0].y) / h};
}

void DogSkinSelection::Reflect(ws::TypeBuilder<DogSkinSelection>& t) {
    t.field("dogTex", &DogSkinSelection::dogTex);
}

void DogSkinSelection::Awake() {
    if (dogTex.empty()) return;
    int chosen = ws::Prefs::GetInt(SavedKeys::Key::DogSelected);
    // The saved number is checked before it is used as an index; with four coats, 0 to 3 are valid
    // and 4 falls back to 0.
    if (chosen < 0 || chosen >= static_cast<int>(dogTex.size())) {
        ws::Log::Warning("dog: no coat " + std::to_string(chosen) + ", the first coat is worn");
        chosen = 0;
    }
    // The coat is the texture the dog's first renderer wears; every part in that coat
    // changes, in its own copy of the material.
    auto renderers = GetComponentsInChildren<ws::MeshRenderer>(true);
    if (renderers.empty()) return;
    const ws::Material* first = renderers[0]->drawnMaterial();
    // Taken before the loop, because the first pass already replaces the texture on the renderer
    // it came from.
    const auto coat = first ? first->mainTexture : nullptr;
    for (ws::MeshRenderer* r : renderers) {
        const ws::Material* m = r->drawnMaterial();
        if (m && m->mainTexture == coat) r->material()->mainTexture = dogTex[static_cast<size_t>(chosen)];
    }
}
