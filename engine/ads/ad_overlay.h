// What the test ad network shows, as interface objects on a canvas of its own that draws
// over every other and survives scene changes ("AdOverlay" in the persistent set):
//   AdOverlay/Banner                       one per displayed banner view, at the top
//   AdOverlay/Interstitial, .../Close      full screen; the close button after a delay
//   AdOverlay/RewardedVideo, .../Countdown, .../Close
//   AdOverlay/Toast, .../Text              the short notice near the bottom
// The canvas is laid out in density-independent points (a phone's 360 points on the short
// side of the screen), so a 320x50 banner is as large as on a phone of that size.
// Being objects with paths, a script can click them and the UI dump lists them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/object.h"

namespace ws {
class Engine;
class GameObject;
class Text;
class Image;
}  // namespace ws

namespace ws::ads {

class AdOverlay {
public:
    explicit AdOverlay(Engine& engine) : engine_(engine) {}

    void ShowBanner(int unit, const std::string& unitId, std::function<void()> onClick);
    void HideBanner(int unit);
    // A full-screen ad until HideFullScreen(); `onClose` runs when its close button is hit.
    void ShowInterstitial(const std::string& unitId, double now, std::function<void()> onClose);
    void ShowVideo(const std::string& unitId, double now, std::function<void()> onClose);
    void HideFullScreen();
    // Whether the full-screen ad on the screen shows its close button now.
    bool CloseShown();
    void ShowToast(const std::string& message, double now);

    // Once a frame: the close button's delay, the video's countdown and picture, the toast's
    // fade, and the canvas's scale for the current screen.
    void Update(double now, double closeDelay, double videoSeconds, double toastSeconds);

    static float Density(int screenWidth, int screenHeight);

private:
    GameObject* Root();
    GameObject* Build(const std::string& name, GameObject* parent);

    Engine& engine_;
    Ref<GameObject> root_;
    struct Banner {
        int unit;
        Ref<GameObject> object;
    };
    std::vector<Banner> banners_;
    Ref<GameObject> interstitial_, video_, toast_;
    double shownAt_ = 0, toastAt_ = -1;
};

}  // namespace ws::ads
