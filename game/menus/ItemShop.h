// The shop of the main menu, one component per kind of item: the bird type to hunt
// (BirdSelection), the dog (DogModels) and the gun (GunSelection). The children of the
// component's object are the item models in item order; buttons[i] is item i's button,
// its first child the lock overlay shown while the item is not owned. Choosing an item
// makes it the saved selection the levels read; buying takes its price from the coins.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"

class ObjectivesPanel;

class ItemShop : public ws::Component {
public:
    std::vector<ws::Ref<ws::GameObject>> buttons;
    ws::Ref<ws::GameObject> nameText;   // shows "Name:" and the chosen item's name
    ws::Ref<ws::GameObject> buyScreen;  // the not-enough-coins panel
    int selectedBird = 0;
    std::vector<std::string> splitString;  // the pieces of the owned list

    void Select(int item);
    void Buy(int item);
    void NameSelection(std::string name);
    void HideBirds(int value);
    void UnHideBirds();
    // The not-enough-coins panel's OK: the panel goes and the active model comes back.
    void CloseBuyScreen();

    void Start() override;

    // What tells the three kinds apart.
    struct Kind {
        const char* ownedKey;
        const char* selectionKey;
        const char* nameKey;
        bool needsMoreThanPrice;   // dogs and guns: the price exactly is not enough
        bool resetButtonsAtStart;  // dogs and guns: unselected buttons back to plain
        std::string ObjectivesPanel::*label;  // the mission panel's name of this kind
    };

protected:
    virtual const Kind& kind() const = 0;
    virtual int& active() = 0;

    template <typename T>
    static void ReflectShop(ws::TypeBuilder<T>& t);

private:
    int ItemCount() const;
    ws::GameObject* Model(int i) const;
    ws::GameObject* ButtonOf(int i) const;
    void Highlight(int i, bool on) const;
    void ShowName(const std::string& name) const;
    void Unlock(int i) const;
};

class BirdSelection : public ItemShop {
public:
    static void Reflect(ws::TypeBuilder<BirdSelection>& t);
    int birdActive = 0;
    void SelectionBird(int birdModel) { Select(birdModel); }
    void BuyBird(int item) { Buy(item); }

protected:
    const Kind& kind() const override;
    int& active() override { return birdActive; }
};

class DogModels : public ItemShop {
public:
    static void Reflect(ws::TypeBuilder<DogModels>& t);
    int dogActive = 0;
    void SelectionDog(int birdModel) { Select(birdModel); }
    void Buydog(int item) { Buy(item); }

protected:
    const Kind& kind() const override;
    int& active() override { return dogActive; }
};

class GunSelection : public ItemShop {
public:
    static void Reflect(ws::TypeBuilder<GunSelection>& t);
    int gunActive = 0;
    void SelectionDog(int birdModel) { Select(birdModel); }
    void Buydog(int item) { Buy(item); }
    // Opens the practice range with the gun on the stage in the hand.
    void TryGun();

protected:
    const Kind& kind() const override;
    int& active() override { return gunActive; }
};
