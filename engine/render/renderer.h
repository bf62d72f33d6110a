// The render module: draws the live scenes with OpenGL 3.3 — mesh renderers with their
// materials, the sun with a shadow map, sky light, fog and sky, particles, the weapon camera
// over the world — and the interface on top, at the current quality level. In a window it
// is the frame's last phase; headless it renders single frames offscreen for screenshots.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace ws {

// What a quality level (0 low, 1 medium, 2 high) changes in the renderer.
struct RenderQuality {
    float renderScale = 1.0f;  // of the 3D view; the interface is always drawn at full size
    int shadowMapSize = 2048;  // 0: no shadows
    int msaaSamples = 4;       // 0: none
    int shadowTaps = 2;        // look-ups in the shadow map per pixel: 1 (hard-edged) or 2 (softer)
    float shadowReach = 70;    // half the side of the shadowed square ahead of the viewer, m
    bool vertexLighting = false;  // light and fog worked out at the corners (only without shadows)
};
RenderQuality QualityForLevel(int level);
// How many frames a shadow caster must stay put before its shadow goes into the kept map of
// still casters (half a second at 60 frames a second).
inline constexpr int kShadowStillFrames = 30;

struct RenderStats {
    double frameMs = 0;    // CPU time from the start of Render to the end of its GL calls
    int drawCalls = 0;
    int64_t triangles = 0;
    int width = 0, height = 0;
    bool stillShadowsDrawn = false;  // the shadow map of the casters that stood still was drawn anew
};

class RenderSystem final : public Subsystem {
public:
    explicit RenderSystem(Engine& engine);
    ~RenderSystem() override;

    // Builds the shaders and opens the fonts; needs a current GL 3.3 context. On failure
    // `error` names what is missing.
    bool Init(std::string* error);
    // The size of what Render draws, in pixels. Offscreen, the frame goes into a
    // framebuffer of the renderer's own, to be read back; otherwise onto the window.
    void SetOutput(int width, int height, bool offscreen);

    // Frees the GPU objects while their context still lives; Render then draws nothing.
    // Call it before the window closes when the renderer outlives it.
    void Shutdown();

    // (11) Draws the frame.
    void Render() override;

    // Waits until the GPU has finished the frame (for timing it).
    void Finish();
    // The last frame, rows top first, RGBA.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);
    bool SaveScreenshot(const std::string& pngPath, std::string* error);

    const RenderStats& stats() const { return stats_; }
    // The first frame drawn shows the sky and the interface only; the world (its meshes made
    // and uploaded, its programs compiled, the shadow map) joins from the next frame on. A
    // window so shows its menu while the slowest part of the start is still to come.
    void ShowInterfaceFirst() { worldDeferred_ = true; }
    // Whether the last frame drawn left the world out.
    bool worldLeftOut() const { return worldLeftOut_; }

    // F3: a line of frame time and draw calls over the interface.
    bool showStats = false;
    // A line the player must see over everything (progress that could not be saved).
    std::string notice;

private:
    struct Impl;
    Engine& engine_;
    std::unique_ptr<Impl> impl_;
    RenderStats stats_;
    bool worldDeferred_ = false, worldLeftOut_ = false;
};

// Renders one frame of the engine's live scenes at width x height without a display and
// writes it as PNG. False, with a message, when no GL context can be made or the file
// cannot be written.
bool RenderOffscreen(Engine& engine, int width, int height, const std::string& pngPath,
                     std::string* error);

// A new screenshot's path in a folder: wingshot-YYYYMMDD-HHMMSS.png, numbered when taken
// twice in one second.
std::string NextScreenshotPath(const std::string& folder);

// Writes RGBA pixels (rows top first) as PNG.
bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height,
              std::string* error);

}  // namespace ws
