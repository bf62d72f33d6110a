/*
 * Draws test ads and short messages over the game, built in code under one canvas in the engine's
 * persistent scene. The Show methods build or reuse their objects, set the texts and the close
 * callback, and note the start time. Update then works out everything that changes with time from
 * the `now` it is given, so it has to be called regularly and with the same clock as the Show
 * methods. A tap on a close button only runs the caller's callback; the ad stays up until
 * HideFullScreen.
 */
#include "engine/ads/ad_overlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "platform/assets.h"
#include "platform/input.h"
#include "platform/transform.h"
#include "platform/ui.h"

namespace ws::ads {
namespace {

constexpr int kOverlayOrder = 30000;  // over every canvas a scene may have
constexpr float kPhoneShortSide = 360;

const Color kInk{0.13f, 0.15f, 0.17f, 1};
const Color kPaper{0.96f, 0.95f, 0.91f, 1};
const Color kBadge{0.98f, 0.78f, 0.18f, 1};
const Color kShade{0.05f, 0.06f, 0.08f, 1};
const Color kMuted{0.42f, 0.44f, 0.47f, 1};

std::shared_ptr<Sprite> SpriteNamed(const char* name) { return Assets::Find<Sprite>(name); }

// A rectangle spanning `lo`..`hi` of its parent (fractions), grown by `size` points and
// moved by `offset`, around `pivot`.
RectTransform* Place(GameObject* go, Vector2 lo, Vector2 hi, Vector2 size = {},
                     Vector2 offset = {}, Vector2 pivot = {0.5f, 0.5f}) {
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = lo;
    rt->anchorMax = hi;
    rt->pivot = pivot;
    rt->sizeDelta = size;
    rt->anchoredPosition = offset;
    return rt;
}

GameObject* Stretched(GameObject* go) {
    Place(go, {0, 0}, {1, 1});
    return go;
}

Image* Fill(GameObject* go, Color color, const char* sprite = nullptr) {
    auto* img = go->AddComponent<Image>();
    img->color = color;
    // The image becomes Sliced only if the named sprite was found; otherwise it keeps its default
    // type and just the colour.
    if (sprite && (img->sprite = SpriteNamed(sprite))) img->type = Image::Sliced;
    return img;
}

Text* Write(GameObject* go, const std::string& text, int size, Color color,
            int alignment = Text::MiddleCenter, bool bold = false) {
    auto* t = go->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->alignment = alignment;
    t->bold = bold;
    // Labels let touches through, so a tap on a button's text reaches the button beneath.
    t->raycastTarget = false;
    return t;
}

// Null if the object, the child or its Text is absent. The callers below use the result unchecked,
// so their paths must match the names given to Build.
Text* TextOf(GameObject* go, const char* child) {
    Transform* t = go ? go->transform()->Find(child) : nullptr;
    return t ? t->gameObject()->GetComponent<Text>() : nullptr;
}

GameObject* Child(GameObject* go, const char* path) {
    Transform* t = go ? go->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

// Replaces earlier listeners, since the full-screen ads are reused: otherwise a second show would
// also run the first one's callback. The object must already have its Button.
void OnClick(GameObject* button, std::function<void()> fn) {
    auto* b = button->GetComponent<Button>();
    b->onClickListeners.RemoveAllListeners();
    b->onClickListeners.AddListener(std::move(fn));
}
}  // namespace

// Pixels per layout point, taking the short side as 360 points: 1080x1920 gives 3. Screens under
// 360 pixels stay at 1, so there a point is a pixel.
float AdOverlay::Density(int screenWidth, int screenHeight) {
    float shortSide = static_cast<float>(std::min(screenWidth, screenHeight));
    return std::max(1.0f, shortSide / kPhoneShortSide);
}

GameObject* AdOverlay::Build(const std::string& name, GameObject* parent) {
    return engine_.CreateObject(name, parent->transform(), &engine_.persistentScene());
}

GameObject* AdOverlay::Root() {
    if (GameObject* r = root_.get()) return r;
    GameObject* r = engine_.CreateObject("AdOverlay", nullptr, &engine_.persistentScene());
    r->set_layer(5);
    r->AddComponent<RectTransform>();
    auto* canvas = r->AddComponent<Canvas>();
    canvas->sortingOrder = kOverlayOrder;
    canvas->matchWidthOrHeight = 0;
    // Set before Update, which returns at once without a root. That call gives the canvas its size
    // straight away rather than at the next regular update.
    root_ = r;
    Update(0, 0, 0, 0);
    return r;
}

void AdOverlay::ShowBanner(int unit, const std::string& unitId, std::function<void()> onClick) {
    // Keeps at most one banner per unit: showing a unit again replaces its banner, text and click
    // callback.
    HideBanner(unit);
    GameObject* banner = Build("Banner", Root());
    Place(banner, {0.5f, 1}, {0.5f, 1}, {320, 50}, {}, {0.5f, 1});
    Fill(banner, kPaper);
    banner->AddComponent<Button>()->navigable = false;  // a tap target only, never the focus
    OnClick(banner, std::move(onClick));

    GameObject* badge = Build("Badge", banner);
    Place(badge, {0, 0.5f}, {0, 0.5f}, {44, 24}, {8, 0}, {0, 0.5f});
    Fill(badge, kBadge)->raycastTarget = false;
    Write(Stretched(Build("Text", badge)), "Test Ad", 10, kInk, Text::MiddleCenter, true);

    GameObject* title = Build("Title", banner);
    // The parent is 320 wide, so the title is 256 wide and centred at 186, from 58 to 314. That
    // clears the badge, which ends at 52.
    Place(title, {0, 0.5f}, {1, 1}, {-64, 0}, {26, 0});
    Write(title, "Wingshot Test Network", 15, kInk, Text::LowerLeft, true)->wrap = false;
    GameObject* unitLine = Build("Unit", banner);
    Place(unitLine, {0, 0}, {1, 0.5f}, {-64, 0}, {26, 0});
    Write(unitLine, unitId, 10, kMuted, Text::UpperLeft)->wrap = false;
    banners_.push_back({unit, banner});
}

void AdOverlay::HideBanner(int unit) {
    // The object may already be gone, so it is checked before Destroy; the entry is dropped either
    // way. A unit with no banner changes nothing.
    for (const Banner& b : banners_)
        if (b.unit == unit && b.object) Destroy(b.object.get());
    std::erase_if(banners_, [unit](const Banner& b) { return b.unit == unit; });
}

namespace {
// The parts both full-screen ads share: a backdrop that takes every touch, a close button
// in the top right corner and, beside it, what tells when it comes.
GameObject* FullScreen(GameObject* go) {
    // Stays inactive while its parts are added; the Show methods switch it on once texts and
    // callback are set.
    go->SetActive(false);
    Place(go, {0, 0}, {1, 1});
    Fill(go, kShade);
    return go;
}

// A round button in the top right corner with a cross on it.
void CloseButton(GameObject* close, GameObject* cross) {
    Place(close, {1, 1}, {1, 1}, {40, 40}, {-10, -10}, {1, 1});
    Fill(close, Color(1, 1, 1, 0.92f), "UI/Circle");
    close->AddComponent<Button>();
    Place(cross, {0, 0}, {1, 1});
    Write(cross, "\u00D7", 30, kInk, Text::MiddleCenter, true);
}
}  // namespace

// Answers for the first active ad, the interstitial before the video; false when neither is up. A
// video's button is never hidden here, so for an active video this is true from the start.
bool AdOverlay::CloseShown() {
    for (GameObject* ad : {interstitial_.get(), video_.get()})
        if (ad && ad->activeSelf()) return Child(ad, "Close")->activeSelf();
    return false;
}

void AdOverlay::ShowInterstitial(const std::string& unitId, double now,
                                 std::function<void()> onClose) {
    GameObject* ad = interstitial_.get();
    // Built on the first show and kept afterwards; later shows change only the unit text,
    // callback, visibility and time.
    if (!ad) {
        ad = FullScreen(Build("Interstitial", Root()));
        GameObject* card = Build("Card", ad);
        Place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 230});
        Fill(card, kPaper, "UI/Panel")->raycastTarget = false;
        GameObject* badge = Build("Badge", card);
        Place(badge, {0, 1}, {0, 1}, {64, 26}, {16, -16}, {0, 1});
        Fill(badge, kBadge)->raycastTarget = false;
        Write(Stretched(Build("Text", badge)), "Test Ad", 12, kInk, Text::MiddleCenter, true);
        GameObject* title = Build("Title", card);
        Place(title, {0, 0.5f}, {1, 0.5f}, {-40, 40}, {0, 34});
        Write(title, "Wingshot Test Network", 26, kInk, Text::MiddleCenter, true);
        GameObject* body = Build("Body", card);
        // Measured from the card's middle, the title spans 14 to 54 above it and the body 9 above
        // to 41 below, so they do not overlap.
        Place(body, {0, 0.5f}, {1, 0.5f}, {-40, 50}, {0, -16});
        Write(body, "A test interstitial. No advertiser is involved\nand nothing is tracked.", 13,
              kInk);
        GameObject* unitLine = Build("Unit", card);
        Place(unitLine, {0, 0}, {1, 0}, {-40, 24}, {0, 22});
        Write(unitLine, "", 11, kMuted);
        GameObject* close = Build("Close", ad);
        CloseButton(close, Build("Cross", close));
        GameObject* hint = Build("CloseHint", ad);
        // Shares the corner with the close button. They take turns: Update blanks this text when
        // it shows the button.
        Place(hint, {1, 1}, {1, 1}, {200, 40}, {-10, -10}, {1, 1});
        Write(hint, "", 13, Color(1, 1, 1, 0.85f), Text::MiddleRight);
        interstitial_ = ad;
    }
    TextOf(ad, "Card/Unit")->text = unitId;
    OnClick(Child(ad, "Close"), std::move(onClose));
    // A reused ad may still have its button showing from last time. Update brings it back once the
    // close delay has passed.
    Child(ad, "Close")->SetActive(false);
    ad->SetActive(true);
    // Last among the siblings, so it is drawn over banners and any toast.
    ad->transform()->SetAsLastSibling();
    shownAt_ = now;
}

void AdOverlay::ShowVideo(const std::string& unitId, double now, std::function<void()> onClose) {
    GameObject* ad = video_.get();
    if (!ad) {
        ad = FullScreen(Build("RewardedVideo", Root()));
        GameObject* screen = Build("Screen", ad);
        // Leaves 20 points at each side, 50 above for the countdown and close button, and 40 below
        // for the progress bar.
        Place(screen, {0, 0}, {1, 1}, {-40, -90}, {0, -5});
        Fill(screen, Color(0.47f, 0.69f, 0.86f, 1))->raycastTarget = false;
        GameObject* hills = Build("Hills", screen);
        Place(hills, {0, 0}, {1, 0.3f});
        Fill(hills, Color(0.36f, 0.55f, 0.27f, 1))->raycastTarget = false;
        GameObject* bird = Build("Bird", screen);
        Place(bird, {0, 0.62f}, {0, 0.62f}, {34, 34});
        Image* birdImage = Fill(bird, kInk);
        birdImage->sprite = SpriteNamed("Icon/Bird");
        birdImage->preserveAspect = true;
        birdImage->raycastTarget = false;
        GameObject* title = Build("Title", screen);
        Place(title, {0, 0.3f}, {1, 0.55f});
        Write(title, "Wingshot Test Network\nrewarded video", 22, Color::white(),
              Text::MiddleCenter, true);
        GameObject* unitLine = Build("Unit", screen);
        Place(unitLine, {0, 0}, {1, 0.3f});
        Write(unitLine, "", 11, Color(1, 1, 1, 0.8f));
        GameObject* bar = Build("Progress", ad);
        Place(bar, {0, 0}, {1, 0}, {-40, 6}, {0, 18});
        Fill(bar, Color(1, 1, 1, 0.25f))->raycastTarget = false;
        GameObject* fill = Build("Fill", bar);
        Place(fill, {0, 0}, {1, 1});
        Image* fillImage = Fill(fill, kBadge);
        // Set after Fill rather than through its sprite argument, which would make the image
        // Sliced; the bar needs Filled for fillAmount to work.
        fillImage->sprite = SpriteNamed("UI/White");
        fillImage->type = Image::Filled;
        fillImage->fillMethod = Image::Horizontal;
        fillImage->raycastTarget = false;
        GameObject* countdown = Build("Countdown", ad);
        Place(countdown, {0, 1}, {0, 1}, {300, 40}, {20, -5}, {0, 1});
        Write(countdown, "", 16, Color::white(), Text::MiddleLeft, true);
        GameObject* close = Build("Close", ad);
        CloseButton(close, Build("Cross", close));
        video_ = ad;
    }
    TextOf(ad, "Screen/Unit")->text = unitId;
    // The close button works from the first moment, and the callback is not told how far the video
    // got, so the caller must judge whether the reward is due.
    OnClick(Child(ad, "Close"), std::move(onClose));
    ad->SetActive(true);
    ad->transform()->SetAsLastSibling();
    shownAt_ = now;
}

// Only deactivates the ads, keeping them for the next show; no close callback runs, and banners
// and toasts stay.
void AdOverlay::HideFullScreen() {
    for (GameObject* ad : {interstitial_.get(), video_.get()})
        if (ad) ad->SetActive(false);
}

void AdOverlay::ShowToast(const std::string& message, double now) {
    // There is a single toast: a new message replaces the current one and restarts its time.
    GameObject* toast = toast_.get();
    if (!toast) {
        toast = Build("Toast", Root());
        Place(toast, {0.5f, 0}, {0.5f, 0}, {300, 34}, {0, 36}, {0.5f, 0});
        Fill(toast, Color(0.2f, 0.2f, 0.22f, 0.92f), "UI/Button")->raycastTarget = false;
        toast->AddComponent<CanvasGroup>()->blocksRaycasts = false;
        GameObject* text = Build("Text", toast);
        Place(text, {0, 0}, {1, 1}, {-24, 0});
        Write(text, "", 13, Color::white())->wrap = false;
        toast_ = toast;
    }
    TextOf(toast, "Text")->text = message;
    // About the width of the line: DejaVu Sans averages a little over half its size.
    float width = std::clamp(static_cast<float>(message.size()) * 13 * 0.56f + 32, 120.0f, 600.0f);
    // Twenty characters give 20 * 13 * 0.56 + 32 = 177.6 points. Up to 12 characters the width
    // stays at 120, and from 79 it stops at 600. The length is in bytes, so non-ASCII text gets a
    // wider box.
    toast->GetComponent<RectTransform>()->sizeDelta = {width, 34};
    toast->SetActive(true);
    toast->transform()->SetAsLastSibling();
    toastAt_ = now;
}

void AdOverlay::Update(double now, double closeDelay, double videoSeconds, double toastSeconds) {
    GameObject* root = root_.get();
    if (!root) return;
    int w = Screen::width(), h = Screen::height();
    float density = Density(w, h);
    // Recomputed on every call, so the layout follows a resized or rotated screen: 1080x1920
    // becomes 360x640 points.
    root->GetComponent<Canvas>()->referenceResolution = {static_cast<float>(w) / density,
                                                         static_cast<float>(h) / density};
    double shown = now - shownAt_;
    if (GameObject* ad = interstitial_.get(); ad && ad->activeSelf()) {
        bool closable = shown >= closeDelay;
        GameObject* close = Child(ad, "Close");
        if (close->activeSelf() != closable) close->SetActive(closable);
        // Rounded up, so with a delay of 5 and 1.2 seconds gone it says 4, and never 0 while the
        // ad is still locked.
        int left = static_cast<int>(std::ceil(closeDelay - shown));
        TextOf(ad, "CloseHint")->text =
            closable ? "" : "You can close this ad in " + std::to_string(std::max(left, 1));
    }
    if (GameObject* ad = video_.get(); ad && ad->activeSelf()) {
        // A length of zero or less counts as finished, which also avoids dividing by zero. With 30
        // seconds and 7.5 gone, the part is 0.25 and the countdown says 23.
        double part = videoSeconds > 0 ? std::clamp(shown / videoSeconds, 0.0, 1.0) : 1.0;
        int left = static_cast<int>(std::ceil(videoSeconds - shown));
        TextOf(ad, "Countdown")->text =
            part < 1 ? "Reward in " + std::to_string(std::max(left, 1)) + " s" : "Reward earned";
        Child(ad, "Progress/Fill")->GetComponent<Image>()->fillAmount = static_cast<float>(part);
        // The "video": a bird flying across the sky once over the length of the ad.
        auto* bird = Child(ad, "Screen/Bird")->GetComponent<RectTransform>();
        // Moves the anchors, which are fractions of the sky's width, so the flight fits every
        // screen size: from 0.08 to 0.92, and 0.29 at a quarter of the way.
        bird->anchorMin.x = bird->anchorMax.x = static_cast<float>(0.08 + 0.84 * part);
        bird->anchoredPosition.y = static_cast<float>(std::sin(shown * 4.0) * 6.0);
    }
    if (GameObject* toast = toast_.get(); toast && toast->activeSelf()) {
        double age = now - toastAt_;
        if (age >= toastSeconds) {
            toast->SetActive(false);
        } else {
            // Fades in and out over a fifth of a second at each end.
            double edge = std::min(age, toastSeconds - age);
            // For a toast of 2 seconds, an age of 0.05 gives 0.25, the middle gives 1, and 1.9
            // gives about 0.5.
            toast->GetComponent<CanvasGroup>()->alpha =
                static_cast<float>(std::clamp(edge / 0.2, 0.0, 1.0));
        }
    }
}

}  // namespace ws::ads
