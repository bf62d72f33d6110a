// An offscreen GL context shared by a test program, a fresh engine per test, and small
// helpers to build a scene in code and read pixels of the rendered frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/register.h"
#include "engine/render/renderer.h"
#include "engine/window/window.h"
#include "platform/camera.h"
#include "platform/light.h"
#include "platform/renderer.h"

namespace wstest {

struct Pixel {
    int r, g, b;
};

// A unit cube (-0.5..0.5), each face wound clockwise seen from outside.
inline std::shared_ptr<ws::Mesh> CubeMesh() {
    auto m = std::make_shared<ws::Mesh>();
    const ws::Vector3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const ws::Vector3& f : n) {
        ws::Vector3 u = std::fabs(f.y) > 0.5f ? ws::Vector3{1, 0, 0} : ws::Vector3{0, 1, 0};
        ws::Vector3 v = ws::Vector3::Cross(f, u);
        uint32_t base = static_cast<uint32_t>(m->vertices.size());
        ws::Vector3 c = f * 0.5f;
        for (auto [a, b] : {std::pair{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}) {
            m->vertices.push_back(c + u * (0.5f * a) + v * (0.5f * b));
            m->normals.push_back(f);
        }
        ws::Vector3 cr = ws::Vector3::Cross(m->vertices[base + 1] - m->vertices[base],
                                            m->vertices[base + 2] - m->vertices[base]);
        if (ws::Vector3::Dot(cr, f) > 0)
            m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        else
            m->indices.insert(m->indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
    m->RecalculateBounds();
    return m;
}

class RenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (context_ || !contextError_.empty()) return;  // one context for every suite
        context_ = new ws::Window();
        // WS_RENDER_GLES=1: the same cases on OpenGL ES 3.0, what the browser build draws on.
        const char* gles = std::getenv("WS_RENDER_GLES");
        if (!context_->OpenOffscreen(&contextError_, gles && std::string_view(gles) == "1")) {
            delete context_;
            context_ = nullptr;
        }
    }
    // The context stays open until the program ends: the GL driver keeps caches for the
    // life of the process, which the leak checker must see with the driver still loaded to
    // tell them from ours.
    void SetUp() override {
        if (!context_) GTEST_SKIP() << "no offscreen GL context: " << contextError_;
        ASSERT_TRUE(context_->MakeCurrent());
        ws::RegisterCoreTypes();
        renderer = std::make_unique<ws::RenderSystem>(engine);
        std::string error;
        ASSERT_TRUE(renderer->Init(&error)) << error;
        renderer->SetOutput(kWidth, kHeight, true);
    }
    void TearDown() override { renderer.reset(); }

    ws::GameObject* Make(const std::string& name, ws::Vector3 pos = {}, ws::Transform* parent = nullptr) {
        ws::GameObject* go = engine.CreateObject(name, parent);
        go->transform()->SetLocalPosition(pos);
        return go;
    }
    ws::Camera* MakeCamera(const std::string& name, ws::Vector3 pos, float fov = 60) {
        ws::GameObject* go = Make(name, pos);
        auto* cam = go->AddComponent<ws::Camera>();
        cam->fieldOfView = fov;
        return cam;
    }
    ws::Light* MakeSun(ws::Vector3 euler = {50, -30, 0}) {
        ws::GameObject* go = Make("Sun");
        go->transform()->SetLocalEulerAngles(euler);
        return go->AddComponent<ws::Light>();
    }
    ws::MeshRenderer* MakeCube(const std::string& name, ws::Vector3 pos, ws::Color color,
                               ws::Vector3 scale = {1, 1, 1}) {
        ws::GameObject* go = Make(name, pos);
        go->transform()->SetLocalScale(scale);
        auto* mr = go->AddComponent<ws::MeshRenderer>();
        if (!cube_) cube_ = CubeMesh();
        mr->mesh = cube_;
        mr->material()->color = color;
        return mr;
    }
    void Render() {
        engine.Step(1.0f / 60.0f);
        renderer->Render();
        ASSERT_TRUE(renderer->ReadPixels(pixels_, w_, h_));
    }
    // x from the left, y from the top, as in the saved picture.
    Pixel At(int x, int y) const {
        const uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    Pixel Centre() const { return At(w_ / 2, h_ / 2); }

    static constexpr int kWidth = 160, kHeight = 120;
    ws::Engine engine;
    std::unique_ptr<ws::RenderSystem> renderer;
    std::vector<uint8_t> pixels_;
    int w_ = 0, h_ = 0;

private:
    std::shared_ptr<ws::Mesh> cube_;
    static inline ws::Window* context_ = nullptr;
    static inline std::string contextError_;
};

}  // namespace wstest
