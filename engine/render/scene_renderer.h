// The 3D part of a frame: gathers the mesh renderers, lights, cameras and particle systems
// of the live scenes once, then draws the sun's shadow map and each camera's view (the
// world, then the weapon camera over it with a cleared depth).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/gpu.h"
#include "engine/render/render_math.h"
#include "engine/render/renderer.h"

namespace ws {
class Camera;
class ParticleSystem;
}  // namespace ws

namespace ws::render {

struct Sun {
    bool present = false;
    Vector3 direction{0, -1, 0};  // the way the light travels
    Color color{};                // linear, times intensity
    bool shadows = false;
};

// The sky, ambient light and fog, in linear light.
struct Outdoors {
    Vector3 zenith{0.10f, 0.27f, 0.70f};
    Vector3 horizon{0.62f, 0.74f, 0.86f};
    Vector3 below{0.30f, 0.36f, 0.30f};
    Vector3 skyAmbient{0.25f, 0.30f, 0.42f};
    Vector3 groundAmbient{0.17f, 0.15f, 0.10f};
    float fogDensity = 0.0022f;
    float fogStart = 45.0f;
    float clouds = 1.0f;
};

struct PointLight {
    Vector3 position;
    float range = 10;
    Color color{};  // linear, times intensity
};

struct View {
    Camera* camera = nullptr;
    Matrix4x4 view, proj, viewProj;
    Vector3 position, right, up, forward;
    LayerMask mask{};
    float farClip = 1000;
};

// The clouds' noise picture, `size` x `size` texels of two channels (the cover, and the
// same noise shifted a third of a cell for their shading), wrapping at every edge.
std::vector<uint8_t> PaintCloudNoise(int size);

class SceneRenderer {
public:
    // Builds what a frame at this quality draws the world with; the rest is built when
    // first drawn.
    bool Init(std::string* error, const RenderQuality& q = QualityForLevel(0));
    ~SceneRenderer();

    // Gathers this frame's renderers, lights, cameras and particles; without `withWorld`, only
    // the cameras, lights and sky (nothing is made or uploaded for the meshes).
    void Collect(Engine& engine, GpuCache& cache, bool withWorld = true);
    // The cameras in drawing order (by depth).
    const std::vector<Camera*>& cameras() const { return cameras_; }
    View MakeView(Camera* cam, float aspect) const;

    // The sun's shadow map around the main view, as the quality asks (map size 0 or no
    // taps: no shadows).
    // Casters that stood still for more than kShadowStillFrames frames are drawn into a map of
    // their own that is kept while they, the sun and the shadowed square stay as they were;
    // each frame copies it and adds the rest.
    void RenderShadows(const View& main, const RenderQuality& q, GpuCache& cache, DrawCounter& dc);
    // Whether the last RenderShadows drew the still casters' map anew (else it was kept).
    bool stillShadowsDrawn() const { return stillDrawn_; }
    // One camera into the bound framebuffer (already cleared as the camera wants).
    void DrawView(const View& v, bool drawSky, float time, GpuCache& cache, DrawCounter& dc);
    bool hasSun() const { return sun_.present; }
    // What of the quality the world's shaders follow (the shadows come with RenderShadows).
    void SetQuality(const RenderQuality& q) { vertexLighting_ = q.vertexLighting; }

private:
    struct Item {
        GpuMesh* mesh;
        GpuTexture* texture;
        Matrix4x4 model;
        Aabb box;
        int layer;
        bool castShadows, flat, unlit, transparent, doubleSided;
        float emission;
        Color color;  // linear
    };
    struct Emitter {
        ParticleSystem* system;
        int layer;
        GpuTexture* texture;
        bool additive;
        Color tint;
    };
    void SetLighting(const Program& p, const View& v) const;
    void DrawOpaque(const View& v, GpuCache& cache, DrawCounter& dc);
    void DrawTransparent(const View& v, GpuCache& cache, DrawCounter& dc);
    void DrawSky(const View& v, float time, DrawCounter& dc);
    void DrawParticles(const View& v, GpuCache& cache, DrawCounter& dc);
    void DrawRun(const std::vector<size_t>& order, size_t begin, size_t end, GpuCache& cache,
                 DrawCounter& dc, const Frustum& frustum);
    // Depth only, into the bound framebuffer: the items in `order`, a draw per mesh.
    void DrawCasters(std::vector<size_t>& order, GpuCache& cache, DrawCounter& dc, const Frustum& frustum);
    // Draws runs of items_ (ranges of order_ that share a batch), each with the world
    // program its material needs.
    struct Run {
        size_t begin, end;
        float nearest;  // for drawing front to back
    };
    void DrawRuns(const View& v, const std::vector<Run>& runs, GpuCache& cache, DrawCounter& dc,
                  const Frustum& fr);
    // Makes the world program for this run's material current, with the lamps that reach
    // the run's box; false when it cannot be built.
    bool UseWorld(const View& v, const Item& first, const Aabb& reach);

    // What a world program is compiled for: shadow taps (0, 1, 2), a texture, flat normals,
    // no lighting, the number of lamps (0-4; lit per pixel, one program serves one to four).
    // Each is built when first needed; null when it does not build (the reason in `error`,
    // else logged once).
    struct WorldVariant {
        int taps = 0;
        bool textured = false, flat = true, unlit = false;
        int lamps = 0;
        bool vertexLit = false;
    };
    const Program* World(const WorldVariant& w, std::string* error = nullptr);
    // Builds `p` on first use; false (logged once) when it does not build.
    bool Ready(Program& p, const char* name, const char* vertex, const char* fragment, std::string* error = nullptr,
               const std::string& defines = {});
    unsigned int CloudNoise();

    static constexpr int kWorldVariants = 3 * 2 * 2 * 2 * 5 * 2;
    Program worlds_[kWorldVariants], depth_, sky_, particles_;
    const Program* world_ = nullptr;  // current while a view is drawn
    // Which view each world program last had its uniforms for, by a count of views drawn.
    unsigned viewSerial_ = 0, worldViewSerial_[kWorldVariants] = {};
    std::vector<std::string> failed_;
    unsigned int cloudNoise_ = 0;
    int shadowTaps_ = 0;
    unsigned int emptyVao_ = 0, particleVao_ = 0, particleVbo_ = 0;
    unsigned int shadowFbo_ = 0, shadowTex_ = 0;
    int shadowSize_ = 0;
    // A caster as drawn into the shadow map: which upload of a mesh, and where. Compared by
    // its bytes (no padding).
    struct Caster {
        uint64_t upload;
        float model[16];
        friend bool operator<(const Caster& a, const Caster& b) { return std::memcmp(&a, &b, sizeof a) < 0; }
        friend bool operator==(const Caster& a, const Caster& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
    };
    static_assert(sizeof(Caster) == sizeof(uint64_t) + 16 * sizeof(float));
    struct SeenCaster {
        Caster caster;
        int frames;  // drawn just so for this many frames in a row
    };
    std::vector<SeenCaster> seen_, seenNext_;  // by caster
    std::vector<Caster> stillCasters_;        // what the kept map holds, sorted
    unsigned int stillFbo_ = 0, stillDepth_ = 0;
    int stillSize_ = 0;  // 0: nothing kept
    Matrix4x4 stillLightViewProj_;
    bool stillDrawn_ = false;
    bool shadowsOn_ = false;
    bool vertexLighting_ = false;
    bool culling_ = true;  // whether back faces are culled now, while a view is drawn
    Matrix4x4 lightViewProj_;

    std::vector<Item> items_;
    std::vector<Emitter> emitters_;
    std::vector<Camera*> cameras_;
    std::vector<PointLight> points_;
    Sun sun_;
    Outdoors outdoors_;
    bool outdoorsFound_ = false;
    // Scratch, kept between frames to spare allocations.
    std::vector<size_t> order_, moving_;
    std::vector<Caster> casters_;
    std::vector<Instance> instances_;
    std::vector<IndexRange> ranges_;
    std::vector<Run> runs_;
    std::vector<float> distances_;  // by item
    std::vector<float> particleData_;
};

}  // namespace ws::render
