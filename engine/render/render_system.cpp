#include "engine/render/gl.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/render/gpu.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/shaders.h"
#include "engine/render/ui_renderer.h"
#include "platform/camera.h"

namespace ws {

RenderQuality QualityForLevel(int level) {
    // A software rasteriser shades every sample of a multisampled pixel: multisampling costs
    // as much as drawing the frame again per sample, so the levels trade it away first.
    switch (level) {
        // Light at the corners: the faces are flat-coloured, so only the fog's gradient and
        // the lamps' fall-off lose detail.
        case 0: return {0.75f, 0, 0, 0, 0, true};
        // Shadows over the field where birds fly and fall; beyond it they are a few pixels.
        case 1: return {1.0f, 1024, 0, 1, 45};
        default: return {1.0f, 2048, 0, 2, 70};
    }
}

namespace {

// Where a frame is drawn: the 3D view (multisampled, then resolved) and, offscreen, the
// final picture. A view at the output's size with no samples has nothing to resolve or
// scale, so it is drawn straight onto the output (which then carries a depth buffer
// offscreen): a software rasteriser saves a full-screen copy and draws the world and the
// interface as one frame. The shaders light in linear light and store sRGB-encoded 8-bit
// colour: smooth darks without a floating-point target, which software rasterisers draw
// several times slower. Blending then happens on encoded values, as in most games.
struct Targets {
    int sceneW = 0, sceneH = 0, samples = -1, outW = 0, outH = 0;
    bool offscreen = false;
    bool onOutput = false;  // the view is drawn straight onto the output
    GLuint msFbo = 0, msColor = 0, msDepth = 0;
    GLuint fbo = 0, color = 0, depth = 0;
    GLuint outFbo = 0, outColor = 0, outDepth = 0;

    void Free() {
        GLuint fbos[] = {msFbo, fbo, outFbo};
        glDeleteFramebuffers(3, fbos);
        GLuint rbs[] = {msColor, msDepth, depth, outColor, outDepth};
        glDeleteRenderbuffers(5, rbs);
        glDeleteTextures(1, &color);
        *this = Targets{};
    }

    bool Ensure(int sw, int sh, int s, int ow, int oh, bool off) {
        if (sw == sceneW && sh == sceneH && s == samples && ow == outW && oh == outH && off == offscreen)
            return true;
        Free();
        sceneW = sw, sceneH = sh, samples = s, outW = ow, outH = oh, offscreen = off;
        onOutput = samples <= 1 && sw == ow && sh == oh;
        if (onOutput) return !offscreen || MakeOutput(true);
        const GLenum fmt = GL_RGBA8;
        if (samples > 1) {
            glGenFramebuffers(1, &msFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, msFbo);
            glGenRenderbuffers(1, &msColor);
            glBindRenderbuffer(GL_RENDERBUFFER, msColor);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, fmt, sw, sh);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor);
            glGenRenderbuffers(1, &msDepth);
            glBindRenderbuffer(GL_RENDERBUFFER, msDepth);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, sw, sh);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
        }
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, fmt, sw, sh, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, sw, sh);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
        return !offscreen || MakeOutput(false);
    }

    // The offscreen picture; with a depth buffer when the view is drawn onto it.
    bool MakeOutput(bool withDepth) {
        glGenFramebuffers(1, &outFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, outFbo);
        glGenRenderbuffers(1, &outColor);
        glBindRenderbuffer(GL_RENDERBUFFER, outColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, outW, outH);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, outColor);
        if (withDepth) {
            glGenRenderbuffers(1, &outDepth);
            glBindRenderbuffer(GL_RENDERBUFFER, outDepth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, outW, outH);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, outDepth);
        }
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
};

}  // namespace

struct RenderSystem::Impl {
    render::GpuCache cache;
    render::SceneRenderer scene;
    render::UiRenderer ui;
    render::Program composite;
    GLuint emptyVao = 0;
    Targets targets;
    int outW = 1280, outH = 720;
    bool offscreen = false;
    bool ready = false;
    std::string targetError;

    ~Impl() {
        targets.Free();
        if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
    }
    GLuint outputFbo() const { return offscreen ? targets.outFbo : 0; }
};

RenderSystem::RenderSystem(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {}

RenderSystem::~RenderSystem() = default;

bool RenderSystem::Init(std::string* error) {
    if (!impl_) impl_ = std::make_unique<Impl>();
    const int version = render::GlVersion(), needed = render::GlIsEs() ? 30 : 33;
    if (version < needed) {
        if (error)
            *error = "the OpenGL driver offers version " + std::to_string(version / 10) + "." +
                     std::to_string(version % 10) + "; Wingshot needs " +
                     std::to_string(needed / 10) + "." + std::to_string(needed % 10);
        return false;
    }
    if (!impl_->scene.Init(error, QualityForLevel(engine_.qualityLevel))) return false;
    if (!impl_->ui.Init(error)) return false;
    if (!impl_->composite.Build("composite", render::shaders::kFullscreenVertex,
                                render::shaders::kCompositeFragment, error))
        return false;
    glGenVertexArrays(1, &impl_->emptyVao);
    impl_->ready = true;
    return true;
}

void RenderSystem::Shutdown() { impl_.reset(); }

void RenderSystem::SetOutput(int width, int height, bool offscreen) {
    if (!impl_) return;
    impl_->outW = std::max(1, width);
    impl_->outH = std::max(1, height);
    impl_->offscreen = offscreen;
}

void RenderSystem::Render() {
    if (!impl_ || !impl_->ready) return;
    auto t0 = std::chrono::steady_clock::now();
    Engine* previous = Engine::SwapCurrent(&engine_);
    Impl& m = *impl_;
    render::DrawCounter dc;
    m.cache.BeginFrame();

    const RenderQuality q = QualityForLevel(engine_.qualityLevel);
    // Left out once, for the first frame of a start that asked for it. Without the world the
    // sky goes straight onto the window: the copy to it would cost that first frame a
    // compile of its own.
    worldLeftOut_ = worldDeferred_;
    worldDeferred_ = false;
    const bool skyOnly = worldLeftOut_ && !m.offscreen;
    const int sw = skyOnly ? m.outW : std::max(1, static_cast<int>(std::lround(static_cast<float>(m.outW) * q.renderScale)));
    const int sh = skyOnly ? m.outH : std::max(1, static_cast<int>(std::lround(static_cast<float>(m.outH) * q.renderScale)));
    if (!skyOnly && !m.targets.Ensure(sw, sh, q.msaaSamples, m.outW, m.outH, m.offscreen)) {
        Engine::SwapCurrent(previous);
        return;
    }
    const bool direct = skyOnly || m.targets.onOutput;
    m.scene.Collect(engine_, m.cache, !worldLeftOut_);
    m.scene.SetQuality(q);
    const auto& cams = m.scene.cameras();
    const float aspect = static_cast<float>(m.outW) / static_cast<float>(m.outH);
    // The main view carries the shadows: the main camera, else the first that clears.
    Camera* mainCam = Camera::main();
    if (!mainCam || std::find(cams.begin(), cams.end(), mainCam) == cams.end()) {
        mainCam = nullptr;
        for (Camera* c : cams)
            if (!c->clearDepthOnly) {
                mainCam = c;
                break;
            }
    }
    if (mainCam) {
        RenderQuality shadows = q;
        if (worldLeftOut_) shadows.shadowMapSize = 0;  // nothing to cast them
        m.scene.RenderShadows(m.scene.MakeView(mainCam, aspect), shadows, m.cache, dc);
    }

    GLuint sceneFbo = direct ? m.outputFbo() : m.targets.msFbo ? m.targets.msFbo : m.targets.fbo;
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glViewport(0, 0, sw, sh);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const float time = static_cast<float>(engine_.clock().time);
    for (Camera* cam : cams) {
        // A camera with a viewport rect draws (and clears) only its part of the screen.
        const Vector4 r = cam->rect;
        const bool whole = r.x <= 0 && r.y <= 0 && r.z >= 1 && r.w >= 1;
        int vx = 0, vy = 0, vw = sw, vh = sh;
        if (!whole) {
            vx = static_cast<int>(std::lround(std::clamp(r.x, 0.0f, 1.0f) * static_cast<float>(sw)));
            vy = static_cast<int>(std::lround(std::clamp(r.y, 0.0f, 1.0f) * static_cast<float>(sh)));
            vw = std::min(sw - vx, static_cast<int>(std::lround(std::max(r.z, 0.0f) * static_cast<float>(sw))));
            vh = std::min(sh - vy, static_cast<int>(std::lround(std::max(r.w, 0.0f) * static_cast<float>(sh))));
            if (vw < 1 || vh < 1) continue;
            glEnable(GL_SCISSOR_TEST);
            glScissor(vx, vy, vw, vh);
        }
        glViewport(vx, vy, vw, vh);
        if (cam->clearDepthOnly) {
            glClear(GL_DEPTH_BUFFER_BIT);
        } else {
            Color bg = cam->backgroundColor;  // stored encoded, as written
            glClearColor(bg.r, bg.g, bg.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        const float camAspect = whole ? aspect : aspect * (r.z / std::max(r.w, 1e-4f));
        m.scene.DrawView(m.scene.MakeView(cam, camAspect), !cam->clearDepthOnly, time, m.cache, dc);
        if (!whole) {
            glDisable(GL_SCISSOR_TEST);
            glViewport(0, 0, sw, sh);
        }
    }
    if (!direct && m.targets.msFbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m.targets.msFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m.targets.fbo);
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }

    // To the screen: a view drawn elsewhere is copied at full scale, else scaled up by a
    // filtered draw.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    if (direct) {
        glViewport(0, 0, m.outW, m.outH);
    } else if (sw == m.outW && sh == m.outH) {  // resolved samples, copied as they are
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m.targets.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m.outputFbo());
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, m.outputFbo());
        glViewport(0, 0, m.outW, m.outH);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, m.outputFbo());
        glViewport(0, 0, m.outW, m.outH);
        m.composite.Use();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m.targets.color);
        glUniform1i(m.composite.Uniform("uScene"), 0);
        glBindVertexArray(m.emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        dc.drawCalls++;
    }

    if (showStats) {
        char line[160];
        const double dt = engine_.clock().unscaledDeltaTime;
        std::snprintf(line, sizeof line, "%.1f ms/frame (%.0f fps)  render %.1f ms  %d draw calls  %lldk triangles  quality %d",
                      dt * 1000.0, dt > 0 ? 1.0 / dt : 0.0, stats_.frameMs, stats_.drawCalls,
                      static_cast<long long>(stats_.triangles / 1000), engine_.qualityLevel);
        m.ui.SetStatsLine(line);
    } else {
        m.ui.SetStatsLine({});
    }
    m.ui.SetNotice(notice);
    m.ui.Draw(m.outW, m.outH, m.cache, dc);
    glBindVertexArray(0);
    m.cache.Collect();
    Engine::SwapCurrent(previous);

    stats_.drawCalls = dc.drawCalls;
    stats_.triangles = dc.triangles;
    stats_.stillShadowsDrawn = m.scene.stillShadowsDrawn();
    stats_.width = m.outW;
    stats_.height = m.outH;
    stats_.frameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void RenderSystem::Finish() {
    if (impl_ && impl_->ready) glFinish();
}

bool RenderSystem::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!impl_ || !impl_->ready) return false;
    width = impl_->outW;
    height = impl_->outH;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->outputFbo());
    if (!impl_->offscreen) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint8_t> raw(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL reads bottom row first; pictures are stored top row first.
    rgba.resize(raw.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(&raw[static_cast<size_t>(height - 1 - y) * row], row, &rgba[static_cast<size_t>(y) * row]);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return glGetError() == GL_NO_ERROR;
}

bool RenderSystem::SaveScreenshot(const std::string& pngPath, std::string* error) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadPixels(rgba, w, h)) {
        if (error) *error = "the frame could not be read back";
        return false;
    }
    return WritePng(pngPath, rgba, w, h, error);
}

}  // namespace ws
