/*
 * Turns the live scenes into flat draw lists and draws them with OpenGL, one camera view at a
 * time. Collect fills the lists of items, lamps, emitters and cameras; RenderShadows then sorts
 * the casters into still and moving ones and settles the tap count and light matrix; DrawView,
 * given a View from MakeView, draws opaque items, sky, transparent items and particles in that
 * order. Items are grouped into runs that share a mesh and shader state, and a run becomes
 * instanced draws. The passes share scratch vectors and mirrored GL state, so they cannot be
 * nested or reordered freely, and a GL context must be current throughout.
 */
#include "engine/render/scene_renderer.h"
#include "engine/core/engine_access.h"

#include "engine/render/gl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/shaders.h"
#include "platform/camera.h"
#include "platform/effects.h"
#include "platform/light.h"
#include "platform/log.h"
#include "platform/renderer.h"

namespace ws::render {

namespace {
// What a renderer with neither its own nor a shared material draws with.
const Material& DefaultMaterial() {
    // One shared instance, made on the first call and kept until the program ends, so the pointer
    // Collect takes to it stays good.
    static const Material m;
    return m;
}

// Compares type identities by address instead of using dynamic_cast. A match here is what makes
// the static_casts in Collect valid.
template <typename T>
bool IsA(const Component* c) {
    return c->type() == &detail::TypeStorage<T>();
}

// glUniform writes to the program in use, so p must have been made current with Use before this or
// SetMat is called.
void SetVec3(const Program& p, const char* name, Vector3 v) {
    glUniform3f(p.Uniform(name), v.x, v.y, v.z);
}
// The sixteen floats go over as they lie in memory. GL_FALSE means no transposing, so GL reads
// them column by column.
void SetMat(const Program& p, const char* name, const Matrix4x4& m) {
    glUniformMatrix4fv(p.Uniform(name), 1, GL_FALSE, &m.m[0][0]);
}
// Drops alpha and converts nothing; callers pass colours already turned linear.
Vector3 Rgb(Color c) { return {c.r, c.g, c.b}; }

// Batches group by what the shader switches on: mesh, texture, flags.
bool SameBatch(const auto& a, const auto& b) {
    // Model matrix and colour are left out because they travel per instance. DrawOpaque sorts by
    // these same fields, so a field added here must be added to that sort too, or equal items no
    // longer lie side by side and the runs fall apart.
    return a.mesh == b.mesh && a.texture == b.texture && a.flat == b.flat && a.unlit == b.unlit &&
           a.emission == b.emission && a.doubleSided == b.doubleSided;
}

// Tileable value noise for the clouds: the lattice wraps every `period` cells.
float LatticeValue(int x, int y) {
    // A hash of the lattice point: the same x and y give the same value on each run. The
    // arithmetic is unsigned so that overflow wraps around instead of being undefined.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Keeps 24 bits, which a float holds exactly, and divides by the largest such number, so the
    // result lies from 0 to 1 with both ends possible.
    return static_cast<float>(h & 0xffffffu) / 16777215.0f;
}
// Blends the four lattice values around the point, first along x and then along y. The period must
// be positive, since it is used as a divisor.
float TileNoise(float x, float y, int period) {
    const float fx = std::floor(x), fy = std::floor(y);
    const float tx = x - fx, ty = y - fy;
    // Smoothstep weights: their slope is zero at both ends of a cell, so neighbouring cells join
    // without a visible crease. At tx = 0.25 the weight is 0.0625 * 2.5 = 0.15625.
    const float ux = tx * tx * (3 - 2 * tx), uy = ty * ty * (3 - 2 * ty);
    // The second remainder is for negative cells: with period 16, -1 % 16 is -1 in C++, and adding
    // 16 gives cell 15.
    auto wrap = [period](float v) { return ((static_cast<int>(v) % period) + period) % period; };
    const int x0 = wrap(fx), y0 = wrap(fy), x1 = (x0 + 1) % period, y1 = (y0 + 1) % period;
    const float a = LatticeValue(x0, y0) + (LatticeValue(x1, y0) - LatticeValue(x0, y0)) * ux;
    const float b = LatticeValue(x0, y1) + (LatticeValue(x1, y1) - LatticeValue(x0, y1)) * ux;
    return a + (b - a) * uy;
}
// Four octaves over a tile of 16 coarse cells; each octave shifts by whole cells, so the
// tile still wraps.
float CloudFbm(float x, float y) {
    // The weights are 0.5, 0.25, 0.125 and 0.0625, so the sum reaches 0.9375 at most.
    float v = 0, amp = 0.5f;
    int period = 16;
    for (int i = 0; i < 4; ++i) {
        v += amp * TileNoise(x, y, period);
        // Doubling the coordinates needs the doubled period to keep the tile closed. From x = 0 to
        // x = 16 the second octave runs from 17 to 49, which is 32 cells and exactly its period.
        x = x * 2 + 17, y = y * 2 + 9;
        period *= 2, amp *= 0.5f;
    }
    return v;
}

}  // namespace

// Returns size * size texels of two bytes, row by row. Both channels hold the same noise, the
// second sampled a little further along the diagonal. The size must be above zero, as the cell
// width is divided by it.
std::vector<uint8_t> PaintCloudNoise(int size) {
    std::vector<uint8_t> rg(static_cast<size_t>(size) * static_cast<size_t>(size) * 2);
    // The whole image spans the 16 coarse cells of one tile. At size 128 a texel is 0.125 cells
    // wide, and texel 128 would land on 16, which is cell 0 again, so opposite edges meet.
    const float cell = 16.0f / static_cast<float>(size);
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i) {
            const float x = static_cast<float>(i) * cell, y = static_cast<float>(j) * cell;
            uint8_t* p = &rg[(static_cast<size_t>(j) * static_cast<size_t>(size) + static_cast<size_t>(i)) * 2];
            p[0] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(CloudFbm(x, y)) * 255.0f));
            // The shift is 0.35 of a coarse cell. The noise wraps, so samples pushed past the edge
            // of the tile still fit the other side.
            p[1] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(CloudFbm(x + 0.35f, y + 0.35f)) * 255.0f));
        }
    return rg;
}

// The GL objects are deleted here, so the context that made them must still be current. Names that
// are zero were never made and are skipped, which covers a renderer whose Init failed or never
// ran.
SceneRenderer::~SceneRenderer() {
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
    if (particleVbo_) glDeleteBuffers(1, &particleVbo_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    if (stillFbo_) glDeleteFramebuffers(1, &stillFbo_);
    if (stillDepth_) glDeleteTextures(1, &stillDepth_);
    if (cloudNoise_) glDeleteTextures(1, &cloudNoise_);
}

// Builds a program on first need and tells whether it can be used. A failure goes to `error` if
// the caller gave one and to the log otherwise.
bool SceneRenderer::Ready(Program& p, const char* name, const char* vertex, const char* fragment,
                          std::string* error, const std::string& defines) {
    if (p.built()) return true;
    // The defines are part of the key, so one variant that fails does not block the others of the
    // same name.
    const std::string key = std::string(name) + defines;
    // A build that failed is not tried again, otherwise each frame would compile it and log the
    // message anew. `error` stays untouched on this path.
    if (std::find(failed_.begin(), failed_.end(), key) != failed_.end()) return false;
    std::string why;
    if (p.Build(name, vertex, fragment, &why, defines)) return true;
    failed_.push_back(key);
    if (error) *error = why;
    else Log::Error(why);
    return false;
}

// Picks the variant of the world program for a run and builds it if needed; null when it does not
// build. The pointer goes into worlds_, and UseWorld relies on that to find the program's index.
const Program* SceneRenderer::World(const WorldVariant& w, std::string* error) {
    const int slot = w.taps <= 0 ? 0 : w.taps == 1 ? 1 : 2;
    // Corner lighting is dropped as soon as shadows are on, whatever the caller asked for.
    const bool vertexLit = w.vertexLit && slot == 0;
    // Lit per pixel, a loop over a uniform count costs next to nothing and saves a compile per
    // number of lamps; lit at the corners, the fixed count keeps the vertex work lean.
    const int lamps = std::clamp(w.lamps, 0, 4), slotLamps = vertexLit ? lamps : std::min(lamps, 1);
    // Mixed-radix index: 3 tap slots, three flags, 5 lamp counts and the vertex-lit flag. Two
    // taps, textured, one lamp, lit per pixel: ((2 * 2 + 1) * 2 * 2) * 5 + 1 = 101, then * 2 + 0 =
    // 202. Anything that changes the defines below must also change this index, or two variants
    // would share a slot.
    const int index = ((((slot * 2 + w.textured) * 2 + w.flat) * 2 + w.unlit) * 5 + slotLamps) * 2 + vertexLit;
    Program& p = worlds_[index];
    if (p.built()) return &p;
    static const int kTaps[3] = {0, 1, 2};
    const std::string defines = "#define SHADOW_TAPS " + std::to_string(kTaps[slot]) + "\n#define TEXTURED " +
                                std::to_string(int{w.textured}) + "\n#define FLAT " + std::to_string(int{w.flat}) +
                                "\n#define UNLIT " + std::to_string(int{w.unlit}) + "\n#define POINT_LIGHTS " +
                                std::to_string(int{lamps > 0}) + "\n#define LAMP_COUNT " +
                                (vertexLit ? std::to_string(lamps) : std::string("uPointCount")) +
                                "\n#define VERTEX_LIT " + std::to_string(int{vertexLit}) + "\n";
    // The long define text is part of the failure key, so a broken variant is remembered under its
    // exact settings.
    return Ready(p, "world", shaders::kWorldVertex, shaders::kWorldFragment, error, defines) ? &p : nullptr;
}

// Builds one program and the vertex arrays. Nothing is generated before the program check, so a
// failed Init leaves no GL objects of its own to free.
bool SceneRenderer::Init(std::string* error, const RenderQuality& q) {
    // The variant this quality draws with, so that a driver that cannot build it says so
    // now; the others, the shadow depth, sky and particle programs wait for their first draw.
    if (!World({.taps = q.shadowTaps, .vertexLit = q.vertexLighting}, error)) return false;
    // Holds no attributes. The core profile refuses to draw without a bound vertex array, and the
    // sky's triangle reads nothing from buffers.
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glBindVertexArray(particleVao_);
    // glVertexAttribPointer records the buffer bound at the time of the call, so this must come
    // before the pointers are set. Later glBufferData calls on the same name keep the recording
    // valid.
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // Nine floats per particle: position and size, colour with alpha, then the angle. The order
    // has to match what DrawParticles writes.
    const GLsizei stride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
    // A divisor of 1 moves the attribute on once per instance, so the four corners of a particle
    // read the same values.
    glVertexAttribDivisor(0, 1);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
    return true;
}

// Rebuilds the frame's lists from nothing. They hold raw pointers to components and GPU meshes, so
// those must outlive the draws that follow. Without `withWorld`, meshes and particles are skipped
// while lights, sky and cameras are still gathered.
void SceneRenderer::Collect(Engine& engine, GpuCache& cache, bool withWorld) {
    items_.clear();
    emitters_.clear();
    cameras_.clear();
    points_.clear();
    sun_ = {};
    outdoors_ = {};  // a clear afternoon, unless the scene has a sky of its own
    outdoorsFound_ = false;

    // Walks each live subtree once, carrying the parent's matrix down.
    auto visit = [&](auto&& self, GameObject* go, const Matrix4x4& parent) -> void {
        // Returning here leaves out the whole subtree, so children of an inactive object vanish
        // with it without being checked themselves.
        if (!go->activeSelf() || go->engineState(ws::EngineOnly()).destroying) return;
        Transform* t = go->transform();
        // The parent's matrix stands on the left, so local scale, rotation and translation apply
        // first and the ancestors' after them.
        Matrix4x4 world = parent * Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
        for (const auto& c : go->components()) {
            Component* comp = c.get();
            if (!comp->enabled() || comp->engineState(ws::EngineOnly()).destroying) continue;
            if (IsA<MeshRenderer>(comp)) {
                if (!withWorld) continue;
                auto* mr = static_cast<MeshRenderer*>(comp);
                GpuMesh* gm = cache.MeshFor(mr->mesh);
                if (!gm) continue;
                const Material* m = mr->drawnMaterial();
                if (!m) m = &DefaultMaterial();
                Item it;
                it.mesh = gm;
                it.texture = m->mainTexture ? cache.TextureFor(m->mainTexture, true) : nullptr;
                it.model = world;
                // The box in world space; frustum tests, sorting by distance and the choice of
                // lamps all work on it.
                it.box = TransformBox(world, gm->boundsMin, gm->boundsMax);
                it.layer = go->layer();
                it.castShadows = mr->castShadows && !m->transparent;
                it.flat = m->flatShading;
                it.doubleSided = m->doubleSided;
                it.unlit = m->unlit;
                // A colour with alpha 0.5 sends the item to the blended pass even if the material
                // is not marked transparent; alpha 1 leaves the decision to the mark.
                it.transparent = m->transparent || m->color.a < 0.999f;
                it.emission = m->emission;
                // Blending and lighting work on linear values, so the sRGB colour is converted
                // once here, not per draw.
                it.color = SrgbToLinear(m->color);
                items_.push_back(it);
            } else if (IsA<Light>(comp)) {
                auto* l = static_cast<Light*>(comp);
                Color c = SrgbToLinear(l->color) * l->intensity;
                if (l->type == Light::Directional) {
                    // The first directional light met becomes the sun and later ones are ignored.
                    // The active scene is walked before the persistent one, so its sun wins.
                    if (!sun_.present) {
                        sun_.present = true;
                        // Light travels along the object's forward axis; the vector points away
                        // from the sun, not towards it.
                        sun_.direction = (t->rotation() * Vector3::forward()).normalized();
                        sun_.color = c;
                        sun_.shadows = l->shadows;
                    }
                } else if (points_.size() < 4 && l->intensity > 0) {
                    points_.push_back({world.MultiplyPoint({}), l->range, c});
                }
            } else if (IsA<Sky>(comp)) {
                // As with the sun, the first sky found wins and further ones change nothing.
                if (!outdoorsFound_) {
                    auto* s = static_cast<Sky*>(comp);
                    outdoorsFound_ = true;
                    outdoors_ = {
                        Rgb(SrgbToLinear(s->zenith)),      Rgb(SrgbToLinear(s->horizon)),
                        Rgb(SrgbToLinear(s->below)),       Rgb(SrgbToLinear(s->skyLight)),
                        Rgb(SrgbToLinear(s->groundLight)), std::max(s->fogDensity, 0.0f),
                        std::max(s->fogStart, 0.0f),       Mathf::Clamp(s->clouds, 0.0f, 2.0f)};
                }
            } else if (IsA<Camera>(comp)) {
                cameras_.push_back(static_cast<Camera*>(comp));
            } else if (IsA<ParticleSystem>(comp)) {
                auto* ps = static_cast<ParticleSystem*>(comp);
                // Leaving out empty emitters is more than a saving: DrawParticles reads the first
                // particle of each emitter it gets.
                if (!withWorld || ps->particleCount() == 0) continue;
                Emitter e{ps, go->layer(), nullptr, false, Color::white()};
                // A material beside the emitter styles its particles: texture, tint, and
                // emission for additive light (flashes, fire).
                if (auto* mr = go->GetComponent<MeshRenderer>(); mr && !mr->mesh) {
                    const Material* m = mr->drawnMaterial();
                    if (!m) m = &DefaultMaterial();
                    if (m->mainTexture) e.texture = cache.TextureFor(m->mainTexture, true);
                    e.additive = m->emission > 0;
                    e.tint = SrgbToLinear(m->color);
                }
                emitters_.push_back(e);
            }
        }
        for (Transform* child : t->children()) self(self, child->gameObject(), world);
    };
    const Matrix4x4 identity;
    // There may be no active scene, and a scene that is not live adds nothing.
    for (SceneData* s : {engine.activeScene(), &engine.persistentScene()}) {
        if (!s || !s->live) continue;
        for (GameObject* root : s->roots) visit(visit, root, identity);
    }
    // Lower depth comes first. The stable sort keeps cameras of equal depth in the order they were
    // met, so they do not swap from frame to frame.
    std::stable_sort(cameras_.begin(), cameras_.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

// Works out the camera's matrices and axes once per view. The view matrix is built from position
// and rotation alone.
View SceneRenderer::MakeView(Camera* cam, float aspect) const {
    View v;
    v.camera = cam;
    Transform* t = cam->transform();
    Quaternion r = t->rotation();
    v.position = t->position();
    v.right = r * Vector3::right();
    v.up = r * Vector3::up();
    v.forward = r * Vector3::forward();
    v.view = ViewFromPose(v.position, r);
    // These limits keep the projection from dividing by zero: near 0 and far 0 become 0.01 and
    // 0.11, and a field of view of 0 becomes 1 degree.
    float n = std::max(cam->nearClipPlane, 0.01f);
    float f = std::max(cam->farClipPlane, n + 0.1f);
    float fov = Mathf::Clamp(cam->fieldOfView, 1.0f, 179.0f);
    v.proj = Perspective(fov, aspect, n, f);
    v.viewProj = v.proj * v.view;
    v.mask = cam->cullingMask;
    v.farClip = f;
    return v;
}

// Sends the light and fog uniforms shared by the world, sky and particle programs. p must be the
// current program.
void SceneRenderer::SetLighting(const Program& p, const View& v) const {
    SetVec3(p, "uCamPos", v.position);
    if (sun_.present) {
        SetVec3(p, "uSunDir", sun_.direction);
        SetVec3(p, "uSunColor", Rgb(sun_.color));
        SetVec3(p, "uSkyAmbient", outdoors_.skyAmbient);
        SetVec3(p, "uGroundAmbient", outdoors_.groundAmbient);
        SetVec3(p, "uHorizon", outdoors_.horizon);
        glUniform1f(p.Uniform("uFogDensity"), outdoors_.fogDensity);
        glUniform1f(p.Uniform("uFogStart"), outdoors_.fogStart);
    } else {
        // Indoors-like even light, no fog: menus and scenes without a sun.
        SetVec3(p, "uSunDir", {0, -1, 0});
        SetVec3(p, "uSunColor", {0.35f, 0.35f, 0.35f});
        SetVec3(p, "uSkyAmbient", {0.65f, 0.65f, 0.65f});
        SetVec3(p, "uGroundAmbient", {0.4f, 0.4f, 0.4f});
        // The horizon of a default Outdoors, so a sky component in a scene without a sun has no
        // influence here.
        SetVec3(p, "uHorizon", Outdoors{}.horizon);
        glUniform1f(p.Uniform("uFogDensity"), 0.0f);
        glUniform1f(p.Uniform("uFogStart"), 0.0f);
    }
}

namespace {
// A depth texture of size x size as the target of a framebuffer (both made when missing);
// `sampled`: filtered and compared as the shadow look-ups want.
void MakeDepthMap(unsigned int& fbo, unsigned int& tex, int size, bool sampled) {
    // Names are made once and reused: a new size only gives the same texture new storage. The
    // framebuffer stays bound on return, and RenderShadows binds the one it needs afterwards.
    if (!fbo) glGenFramebuffers(1, &fbo);
    if (!tex) glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    // Neither filter uses mipmaps. The default minifying filter does, and with one level alone the
    // texture would count as incomplete.
    const GLint filter = sampled ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    if (sampled) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Makes a look-up return the result of comparing a reference depth with the stored one;
        // with linear filtering GL may blend several such results.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex, 0);
    const GLenum none = GL_NONE;  // the plural form: OpenGL ES has no other
    // The framebuffer has no colour attachment, so drawing to and reading from colour are both
    // switched off.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
}
}  // namespace

// Fills the shadow map for this frame, or marks shadows as off. Needs the lists from Collect and
// must run before DrawView, which reads shadowTaps_ and lightViewProj_. It leaves the shadow
// framebuffer and its viewport set, so the caller has to bind its own target again.
void SceneRenderer::RenderShadows(const View& main, const RenderQuality& q, GpuCache& cache, DrawCounter& dc) {
    const int size = q.shadowMapSize, taps = q.shadowTaps;
    // The program check stands last, so the depth shader is not compiled while shadows are
    // switched off or there is no sun to cast them.
    shadowsOn_ = size > 0 && taps > 0 && q.shadowReach > 0 && sun_.present && sun_.shadows &&
                 Ready(depth_, "shadow depth", shaders::kDepthVertex, shaders::kDepthFragment);
    shadowTaps_ = shadowsOn_ ? taps : 0;
    stillDrawn_ = false;
    if (!shadowsOn_) return;
    if (size != shadowSize_) {
        MakeDepthMap(shadowFbo_, shadowTex_, size, true);
        shadowSize_ = size;
    }
    // The play area: a square ahead of the viewer, moved in steps of 64 texels: the shadows
    // do not crawl as the view turns, and the still casters' map is kept until the view has
    // turned or walked a few metres.
    const float half = q.shadowReach, depthRange = 400.0f;
    Vector3 flatFwd{main.forward.x, 0, main.forward.z};
    // With a reach of 70 the square is 140 m wide and its middle lies 35 m ahead. Under an
    // overhead sun that covers roughly 35 m behind the viewer and 105 m in front.
    Vector3 center = main.position + flatFwd.normalized() * (half * 0.5f);
    // The up vector must not be parallel to the view direction. For a sun within a few degrees of
    // vertical, world up would be nearly that, so forward takes its place.
    Quaternion rot = Quaternion::LookRotation(sun_.direction,
                                              std::fabs(sun_.direction.y) > 0.99f ? Vector3::forward()
                                                                                 : Vector3::up());
    // Taken from the origin and not from the viewer, so the grid used for snapping stays fixed in
    // the world as long as the sun does not turn.
    Matrix4x4 lightView = ViewFromPose({}, rot);
    Vector3 lc = lightView.MultiplyPoint(center);
    // With reach 70 and a 2048 map a step is 64 * 140 / 2048 = 4.375 m. A light-space x of 10
    // falls in cell 2 and becomes 2.5 * 4.375 = 10.9375.
    const float step = 64.0f * 2.0f * half / static_cast<float>(size);
    lc.x = (std::floor(lc.x / step) + 0.5f) * step;
    lc.y = (std::floor(lc.y / step) + 0.5f) * step;
    Matrix4x4 proj = Ortho(lc.x - half, lc.x + half, lc.y - half, lc.y + half, lc.z - depthRange * 0.5f,
                           lc.z + depthRange * 0.5f);
    lightViewProj_ = proj * lightView;

    Frustum fr(lightViewProj_);
    order_.clear();
    moving_.clear();
    casters_.clear();
    seenNext_.clear();
    const auto byCaster = [](const SeenCaster& s, const Caster& c) { return s.caster < c; };
    for (size_t i = 0; i < items_.size(); ++i) {
        const Item& it = items_[i];
        // The gun in hand is drawn by its own camera and casts nothing onto the world.
        if (!it.castShadows || !main.mask.Contains(it.layer) || !fr.Intersects(it.box)) continue;
        // The key is the mesh's upload value and the whole matrix, so a caster that moves or turns
        // becomes a new one and its count starts over.
        Caster c{it.mesh->upload, {}};
        std::memcpy(c.model, &it.model.m[0][0], sizeof c.model);
        // Still: drawn just so for a while. Something that stops for a frame now and then
        // (moved by fixed steps, which not every frame has) stays with the moving ones.
        const auto at = std::lower_bound(seen_.begin(), seen_.end(), c, byCaster);
        // A new caster starts at 1 and gains 1 for each frame it is found again, so it passes 30
        // on its 31st frame in a row. The cap holds the count at 31, so it cannot grow without
        // end. A caster that leaves the light's frustum is forgotten and starts again at 1.
        const int frames = at != seen_.end() && at->caster == c ? std::min(at->frames, kShadowStillFrames) + 1 : 1;
        seenNext_.push_back({c, frames});
        if (frames > kShadowStillFrames) {
            order_.push_back(i);
            casters_.push_back(c);
        } else {
            moving_.push_back(i);
        }
    }
    // Next frame's binary search needs this order. The new list is built apart from seen_, because
    // the loop above is still searching the old one.
    std::sort(seenNext_.begin(), seenNext_.end(),
              [](const SeenCaster& a, const SeenCaster& b) { return a.caster < b.caster; });
    seen_.swap(seenNext_);
    // Sorted so that the comparison with the kept set does not depend on the order in which the
    // scene was walked.
    std::sort(casters_.begin(), casters_.end());

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);  // thin leaves and wings cast from both sides
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the light, so lit surfaces do not shadow
    // themselves through rounding. It must hold for both passes, or still and moving casters would
    // differ at their edges.
    glPolygonOffset(1.5f, 3.0f);
    depth_.Use();
    SetMat(depth_, "uLightViewProj", lightViewProj_);
    // The kept map can be used again if size, set of casters and light matrix are all unchanged.
    // One caster joining or leaving the still set is enough to draw it anew.
    const bool kept = stillSize_ == size && casters_ == stillCasters_ &&
                      std::memcmp(&stillLightViewProj_, &lightViewProj_, sizeof(Matrix4x4)) == 0;
    if (!kept) {
        // Made as the shadow map is, so that the copy is a plain one of the same format.
        if (stillSize_ != size) MakeDepthMap(stillFbo_, stillDepth_, size, false);
        glBindFramebuffer(GL_FRAMEBUFFER, stillFbo_);
        glViewport(0, 0, size, size);
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawCasters(order_, cache, dc, fr);
        // The old set moves into casters_, which is cleared at the next use, so both vectors keep
        // their memory.
        stillCasters_.swap(casters_);
        stillSize_ = size;
        stillLightViewProj_ = lightViewProj_;
        stillDrawn_ = true;
    }
    // The still casters' depth as it is (same size and format: a plain copy), then the rest.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, stillFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFbo_);
    // Depth can be copied with GL_NEAREST alone. The copy covers the whole map, so the shadow map
    // needs no clear of its own; with no still casters it simply receives the cleared depth.
    glBlitFramebuffer(0, 0, size, size, 0, 0, size, size, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, size, size);
    // Drawn on top with the depth test on, so the caster nearest the light wins whichever pass it
    // came from.
    DrawCasters(moving_, cache, dc, fr);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Groups by mesh only, since texture and colour do not matter for depth: meshes A, B, A become the
// runs A A and B. The caller's index list is reordered in place.
void SceneRenderer::DrawCasters(std::vector<size_t>& order, GpuCache& cache, DrawCounter& dc, const Frustum& frustum) {
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return items_[a].mesh < items_[b].mesh; });
    for (size_t b = 0; b < order.size();) {
        size_t e = b + 1;
        while (e < order.size() && items_[order[e]].mesh == items_[order[b]].mesh) ++e;
        DrawRun(order, b, e, cache, dc, frustum);
        b = e;
    }
}

// Draws the items order[begin, end), which must be at least one and share a mesh. The program and
// its uniforms have to be set beforehand.
void SceneRenderer::DrawRun(const std::vector<size_t>& order, size_t begin, size_t end,
                            GpuCache& cache, DrawCounter& dc, const Frustum& frustum) {
    instances_.resize(end - begin);
    for (size_t i = begin; i < end; ++i) {
        const Item& it = items_[order[i]];
        Instance& in = instances_[i - begin];
        std::memcpy(in.model, &it.model.m[0][0], sizeof in.model);
        in.color[0] = it.color.r, in.color[1] = it.color.g, in.color[2] = it.color.b, in.color[3] = it.color.a;
    }
    const Item& first = items_[order[begin]];
    const GpuMesh& mesh = *first.mesh;
    // Attribute pointers are recorded in the bound vertex array, so the mesh's own must be bound
    // before BindInstanceAttributes.
    glBindVertexArray(mesh.vao);
    size_t offset = cache.UploadInstances(instances_, 0, instances_.size());
    if (mesh.clusters.empty()) {
        GpuCache::BindInstanceAttributes(offset);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(instances_.size()));
        dc.drawCalls++;
        // Widened to 64 bits before multiplying, so many copies of a large mesh do not overflow.
        // 36 indices and 100 copies count as 12 * 100 = 1200 triangles.
        dc.triangles += static_cast<int64_t>(mesh.indexCount / 3) * static_cast<int64_t>(instances_.size());
        return;
    }
    // A large mesh: each copy draws only its clusters in the frustum.
    for (size_t i = begin; i < end; ++i) {
        VisibleRanges(mesh.clusters, items_[order[i]].model, frustum, ranges_);
        if (ranges_.empty()) continue;
        // OpenGL 3.3 has no draw call that starts at a given instance, so the attributes are
        // pointed at this copy instead: the third one reads from offset + 2 * sizeof(Instance).
        GpuCache::BindInstanceAttributes(offset + (i - begin) * sizeof(Instance));
        for (const IndexRange& r : ranges_) {
            // The start is given in bytes, so the range's first index is multiplied by the size of
            // an index.
            glDrawElementsInstanced(GL_TRIANGLES, r.count, GL_UNSIGNED_INT,
                                    reinterpret_cast<void*>(static_cast<size_t>(r.first) * sizeof(uint32_t)), 1);
            dc.drawCalls++;
            dc.triangles += r.count / 3;
        }
    }
}

// Draws one camera's view into the framebuffer and viewport set by the caller. Opaque things come
// first to fill the depth buffer; the sky then fills what is left, and blended things go over
// both.
void SceneRenderer::DrawView(const View& v, bool drawSky, float time, GpuCache& cache, DrawCounter& dc) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // clockwise seen from the front, the meshes' convention
    glDisable(GL_BLEND);

    // Each run picks its world program; the view's uniforms go to a program when it is
    // first used in this view.
    world_ = nullptr;
    // Mirrors the GL_CULL_FACE state set above, so DrawRuns can skip needless switches. The two
    // must be changed together.
    culling_ = true;
    // A new number makes the uniforms sent for earlier views count as stale in each program,
    // without having to touch them.
    ++viewSerial_;
    // The shadow map stays on unit 1 for the view, while world, sky and particle textures use unit
    // 0.
    if (shadowTaps_ > 0) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowTex_);
    }
    DrawOpaque(v, cache, dc);
    if (drawSky && sun_.present) DrawSky(v, time, dc);
    DrawTransparent(v, cache, dc);
    DrawParticles(v, cache, dc);
    glDisable(GL_CULL_FACE);
}

// Makes the right program current and sends what the run needs; false when the variant cannot be
// built, and the run is then left out. `first` stands for the whole run, whose items share its
// texture, flags and emission.
bool SceneRenderer::UseWorld(const View& v, const Item& first, const Aabb& reach) {
    // Only the lamps whose light reaches the run: most of the world is lit by none.
    PointLight lamps[4];
    int count = 0;
    if (!first.unlit)
        for (const PointLight& l : points_)
            if (BallMeetsBox(l.position, l.range, reach)) lamps[count++] = l;
    const WorldVariant want{.taps = shadowTaps_,
                            .textured = first.texture != nullptr,
                            .flat = first.flat,
                            .unlit = first.unlit,
                            .lamps = count,
                            .vertexLit = vertexLighting_ && shadowTaps_ == 0};
    const Program* p = World(want);
    if (!p) return false;
    if (p != world_) {
        p->Use();
        world_ = p;
    }
    // Uniform values stay with their program when another is made current. If runs use programs A,
    // B, A, the view's values go to A once although it is made current twice.
    unsigned& serial = worldViewSerial_[p - worlds_];
    if (serial != viewSerial_) {
        serial = viewSerial_;
        SetMat(*p, "uViewProj", v.viewProj);
        SetLighting(*p, v);
        if (shadowTaps_ > 0) {
            SetMat(*p, "uLightViewProj", lightViewProj_);
            glUniform1i(p->Uniform("uShadowMap"), 1);
            glUniform2f(p->Uniform("uShadowTexel"), 1.0f / static_cast<float>(shadowSize_),
                        1.0f / static_cast<float>(shadowSize_));
        }
        if (want.textured) glUniform1i(p->Uniform("uTex"), 0);
    }
    // Ready-made names, so no strings are put together for each run.
    static const char* const kPos[4] = {"uPointPos[0]", "uPointPos[1]", "uPointPos[2]", "uPointPos[3]"};
    static const char* const kColor[4] = {"uPointColor[0]", "uPointColor[1]", "uPointColor[2]", "uPointColor[3]"};
    for (int i = 0; i < count; ++i) {
        const PointLight& l = lamps[i];
        // Sent for each run and not once per view, since runs that share a program may be reached
        // by different lamps.
        glUniform4f(p->Uniform(kPos[i]), l.position.x, l.position.y, l.position.z, l.range);
        glUniform3f(p->Uniform(kColor[i]), l.color.r, l.color.g, l.color.b);
    }
    if (count > 0) glUniform1i(p->Uniform("uPointCount"), count);
    // Emission can differ between two runs of the same program, so it is not among the values sent
    // once per view.
    glUniform1f(p->Uniform("uEmission"), first.emission);
    if (want.textured) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, first.texture->id);
    }
    return true;
}

void SceneRenderer::DrawRuns(const View& v, const std::vector<Run>& runs, GpuCache& cache, DrawCounter& dc,
                             const Frustum& fr) {
    for (const Run& r : runs) {
        // The box around all items of the run. A lamp near one item is thus sent for the whole
        // run, and a run spread over the map can gather more lamps than any single item needs.
        Aabb reach = items_[order_[r.begin]].box;
        for (size_t i = r.begin + 1; i < r.end; ++i) reach = Join(reach, items_[order_[i]].box);
        const bool cull = !items_[order_[r.begin]].doubleSided;
        if (cull != culling_) {
            if (cull) glEnable(GL_CULL_FACE);
            else glDisable(GL_CULL_FACE);
            // Updated before the program is chosen, so it still matches GL when UseWorld refuses
            // the run.
            culling_ = cull;
        }
        if (UseWorld(v, items_[order_[r.begin]], reach)) DrawRun(order_, r.begin, r.end, cache, dc, fr);
    }
}

void SceneRenderer::DrawOpaque(const View& v, GpuCache& cache, DrawCounter& dc) {
    Frustum fr(v.viewProj);
    order_.clear();
    for (size_t i = 0; i < items_.size(); ++i) {
        const Item& it = items_[i];
        if (!it.transparent && v.mask.Contains(it.layer) && fr.Intersects(it.box)) order_.push_back(i);
    }
    // How far an item reaches from the viewer: near things first, so that the depth test
    // spares the shading of what they hide; the ground and the hills, reaching farthest,
    // come after what stands on them.
    auto reach = [&](size_t i) {
        const Aabb& b = items_[i].box;
        // Distance to the middle plus half the diagonal. A flat ground 200 m square centred on the
        // viewer gets about 141, a 2 m crate 10 m away about 11.7, so the crate is drawn first.
        return ((b.min + b.max) * 0.5f - v.position).magnitude() + (b.max - b.min).magnitude() * 0.5f;
    };
    // Indexed by item, not by place in order_. Items outside the view may hold values from earlier
    // use, but the sort and the runs look up only what is in order_.
    distances_.resize(items_.size());
    for (size_t i : order_) distances_[i] = reach(i);
    // The fields of SameBatch come first, which brings equal items together; distance decides
    // last, so the first item of a run is its nearest.
    std::sort(order_.begin(), order_.end(), [&](size_t a, size_t b) {
        const Item &x = items_[a], &y = items_[b];
        if (x.mesh != y.mesh) return x.mesh < y.mesh;
        if (x.texture != y.texture) return x.texture < y.texture;
        if (x.flat != y.flat) return x.flat < y.flat;
        if (x.unlit != y.unlit) return x.unlit < y.unlit;
        if (x.emission != y.emission) return x.emission < y.emission;
        if (x.doubleSided != y.doubleSided) return x.doubleSided < y.doubleSided;
        return distances_[a] < distances_[b];
    });
    runs_.clear();
    for (size_t b = 0; b < order_.size();) {
        size_t e = b + 1;
        while (e < order_.size() && SameBatch(items_[order_[e]], items_[order_[b]])) ++e;
        runs_.push_back({b, e, distances_[order_[b]]});
        b = e;
    }
    // The first sort ordered the runs by pointers and flags, which says nothing about depth, so
    // whole runs are now put near to far.
    std::stable_sort(runs_.begin(), runs_.end(), [](const Run& a, const Run& b) { return a.nearest < b.nearest; });
    DrawRuns(v, runs_, cache, dc, fr);
}

void SceneRenderer::DrawTransparent(const View& v, GpuCache& cache, DrawCounter& dc) {
    Frustum fr(v.viewProj);
    order_.clear();
    for (size_t i = 0; i < items_.size(); ++i) {
        const Item& it = items_[i];
        if (it.transparent && v.mask.Contains(it.layer) && fr.Intersects(it.box)) order_.push_back(i);
    }
    if (order_.empty()) return;
    // Farthest first, so that nearer glass and water blend over what lies behind.
    auto dist = [&](size_t i) {
        Vector3 c = (items_[i].box.min + items_[i].box.max) * 0.5f;
        return (c - v.position).sqrMagnitude();
    };
    // Squared distances order the same as true ones and save the roots. The middle of the box
    // stands for the item.
    std::sort(order_.begin(), order_.end(), [&](size_t a, size_t b) { return dist(a) > dist(b); });
    glEnable(GL_BLEND);
    // Alpha has factors of its own so that the target gathers coverage: 0.5 over 0.5 gives 0.5 +
    // 0.5 * 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The test against opaque depth stays on, but nothing is written, so one pane does not cut out
    // another drawn later.
    glDepthMask(GL_FALSE);
    // The sky's program came between: the next run makes its own current again.
    world_ = nullptr;
    // A double-sided opaque run may have left culling off, and DrawSky switches it on without
    // telling culling_. Setting both here brings them back in step.
    glEnable(GL_CULL_FACE);
    culling_ = true;
    runs_.clear();
    for (size_t b = 0; b < order_.size();) {
        size_t e = b + 1;
        while (e < order_.size() && SameBatch(items_[order_[e]], items_[order_[b]])) ++e;
        // Only neighbours are joined, so the far-to-near order survives: far glass, water, near
        // glass stay three runs. `nearest` is not used in this pass.
        runs_.push_back({b, e, 0});
        b = e;
    }
    DrawRuns(v, runs_, cache, dc, fr);
    // Clearing the depth buffer obeys this mask too, so leaving it off would spoil the next view's
    // clear.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void SceneRenderer::DrawSky(const View& v, float time, DrawCounter& dc) {
    // After the opaque world, at the far plane: only the pixels the world left open pay
    // for the clouds.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    const unsigned int noise = CloudNoise();
    // Without noise or program the view simply goes on without a sky, after the state changed
    // above is put back.
    if (!noise || !Ready(sky_, "sky", shaders::kSkyVertex, shaders::kSkyFragment)) {
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        return;
    }
    sky_.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, noise);
    glUniform1i(sky_.Uniform("uCloudNoise"), 0);
    SetLighting(sky_, v);
    SetMat(sky_, "uInvViewProj", v.viewProj.Inverse());
    SetVec3(sky_, "uZenith", outdoors_.zenith);
    SetVec3(sky_, "uBelow", outdoors_.below);
    glUniform1f(sky_.Uniform("uClouds"), outdoors_.clouds);
    glUniform1f(sky_.Uniform("uTime"), time);
    glBindVertexArray(emptyVao_);
    // One triangle with no vertex data; attribute-less drawing needs the empty vertex array bound
    // just before.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    dc.drawCalls++;
    dc.triangles += 1;
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
}

// Painted on the first call and kept until the destructor; a nonzero name means it is ready.
unsigned int SceneRenderer::CloudNoise() {
    if (cloudNoise_) return cloudNoise_;
    // Small enough to paint in a moment at the first frame; filtering smooths the rest.
    constexpr int kSize = 128;
    const std::vector<uint8_t> rg = PaintCloudNoise(kSize);
    glGenTextures(1, &cloudNoise_);
    glBindTexture(GL_TEXTURE_2D, cloudNoise_);
    // Rows are taken as tightly packed. At 128 texels of two bytes a row is 256 bytes and would
    // fit the default of 4 as well, but an odd size would not.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, kSize, kSize, 0, GL_RG, GL_UNSIGNED_BYTE, rg.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Repeating works without a seam because the painted noise closes on itself at its edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return cloudNoise_;
}

// Draws the emitters this camera sees as instanced quads. Runs last in the view, so particles are
// tested against the opaque depth but write none.
void SceneRenderer::DrawParticles(const View& v, GpuCache& cache, DrawCounter& dc) {
    if (emitters_.empty()) return;
    if (!Ready(particles_, "particles", shaders::kParticleVertex, shaders::kParticleFragment)) return;
    Frustum fr(v.viewProj);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // premultiplied: blended and additive alike
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    particles_.Use();
    SetLighting(particles_, v);
    SetMat(particles_, "uViewProj", v.viewProj);
    SetVec3(particles_, "uCamRight", v.right);
    SetVec3(particles_, "uCamUp", v.up);
    glUniform1i(particles_.Uniform("uTex"), 0);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // Emitters far to near; particles of one emitter are drawn together.
    std::vector<std::pair<float, size_t>> byDistance;
    for (size_t i = 0; i < emitters_.size(); ++i) {
        if (!v.mask.Contains(emitters_[i].layer)) continue;
        // The first particle stands for the whole emitter when sorting; front() is valid because
        // Collect leaves out emitters without particles.
        Vector3 p = emitters_[i].system->particles().front().position;
        // Negated so that the plain ascending sort puts the farthest first: 3 m and 5 m give -9
        // and -25, and -25 comes first.
        byDistance.push_back({-(p - v.position).sqrMagnitude(), i});
    }
    std::sort(byDistance.begin(), byDistance.end());
    for (auto [negDist, idx] : byDistance) {
        const Emitter& e = emitters_[idx];
        particleData_.clear();
        int n = 0;
        for (const Particle& p : e.system->particles()) {
            float half = p.size * 0.5f;
            if (!fr.Intersects({p.position - Vector3{half, half, half}, p.position + Vector3{half, half, half}}))
                continue;
            // A particle without a positive lifetime counts as at its end, which makes its fade 0
            // and avoids the division.
            float life = p.lifetime > 0 ? Mathf::Clamp01(p.age / p.lifetime) : 1.0f;
            // Fade out over the last third of the life, so that nothing blinks out.
            float fade = Mathf::Clamp01((1.0f - life) / 0.35f);
            Color c = SrgbToLinear(p.color) * e.tint;
            // Each particle turns at its own pace, from where it was born.
            float seed = std::fmod(std::fabs(p.velocity.x * 12.9898f + p.velocity.z * 78.233f), 6.2831f);
            // Nine floats in the layout Init declared. The last is the angle: a seed of 5.14 turns
            // by 2 * 0.8 = 1.6 radians over the life, and seeds below 3.14 turn the other way.
            particleData_.insert(particleData_.end(),
                                 {p.position.x, p.position.y, p.position.z, p.size, c.r, c.g, c.b,
                                  c.a * e.tint.a * fade, seed + life * (seed - 3.14f) * 0.8f});
            ++n;
        }
        // With each particle outside the view there is nothing to upload or draw.
        if (n == 0) continue;
        // Gives the buffer fresh storage per emitter, so the driver need not wait for the previous
        // emitter's draw to finish reading the old data.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleData_.size() * sizeof(float)),
                     particleData_.data(), GL_STREAM_DRAW);
        glUniform1i(particles_.Uniform("uHasTex"), e.texture != nullptr);
        glUniform1i(particles_.Uniform("uAdditive"), e.additive);
        glActiveTexture(GL_TEXTURE0);
        // A texture is bound even when the emitter has none, so the sampler does not read whatever
        // an earlier draw left on unit 0.
        glBindTexture(GL_TEXTURE_2D, e.texture ? e.texture->id : cache.WhiteWorldTexture());
        // A strip of four corners makes two triangles for each of the n instances, which is what
        // the count below adds.
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, n);
        dc.drawCalls++;
        dc.triangles += 2 * n;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace ws::render
