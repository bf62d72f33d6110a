// The pieces around the shop's three item rows: the tabs (SelectionPaneling), the equipped
// labels (EquippedWeapon), the turntable under a model (RevolvingGuns), the view that draws
// the chosen model into the panel's stage area (ShopStageView) and the dog's coat in a level
// (DogSkinSelection).
#pragma once

#include <memory>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

class Menu1;
namespace ws {
class Camera;
class RectTransform;
class Sprite;
class Text;
class Texture;
}  // namespace ws

class SelectionPaneling : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<SelectionPaneling>& t);
    std::vector<ws::Ref<ws::GameObject>> selectionPanel;  // one tab panel per kind
    std::vector<std::shared_ptr<ws::Sprite>> bgSelection;  // one background per tab
    std::vector<ws::Ref<ws::GameObject>> selectButtons;   // the tab buttons
    ws::Ref<ws::GameObject> bgObject;                     // the background, with an image
    std::vector<ws::Ref<ws::GameObject>> modelsActivate;  // one model stage per tab

    void ActivatingPanel(int value);
    void DeactivateAllModels();
    void Start() override;
};

class EquippedWeapon : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<EquippedWeapon>& t);
    ws::Ref<ws::Text> dogText, birdText, gunText;
    std::vector<ws::Ref<ws::Text>> equippedText;  // gets dog, bird and gun in that order
    inline static ws::Ref<EquippedWeapon> instance;

    void EquippedTextUpdate();
    void Awake() override;
};

// Turns its object about the world's up axis, 5 degrees a second. With `fitRadius` set, the
// model is centred on the axis on its first showing and, if it still reaches further than
// that from it (or `fitHeight` above or below its origin), scaled down, so that nothing of it leaves the stage as it turns; a smaller
// one keeps its size.
class RevolvingGuns : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<RevolvingGuns>& t);
    float fitRadius = 0;  // world units; 0 leaves the model as it is
    float fitHeight = 0;  // world units above or below the origin; 0: no limit

    // The world corners of the boxes around every mesh of the object and its children.
    static std::vector<ws::Vector3> ModelCorners(const ws::GameObject& model);

    void Start() override;
    void Update() override;
};

// Draws the stage camera into the screen area of `area` while `panel` is open; the camera is
// off otherwise, so a closed shop costs nothing.
class ShopStageView : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<ShopStageView>& t);
    ws::Ref<ws::Camera> stageCamera;
    ws::Ref<ws::RectTransform> area;
    ws::Ref<Menu1> panel;
    void LateUpdate() override;
};

// On a dog that is to wear the chosen dog's coat: the coat texture of "DogSelected" goes on
// the dog's own materials. A selection that names no coat leaves the first coat on, with a
// warning.
class DogSkinSelection : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<DogSkinSelection>& t);
    std::vector<std::shared_ptr<ws::Texture>> dogTex;  // one per dog, in dog order
    void Awake() override;
};
