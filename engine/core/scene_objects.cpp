// The scene-side models of cameras, meshes and lights; the renderer draws them.
#include "engine/core/engine.h"
#include "platform/camera.h"
#include "platform/light.h"
#include "platform/renderer.h"

namespace ws {

void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("depth", &Camera::depth)
        .field("clearDepthOnly", &Camera::clearDepthOnly)
        .field("cullingMask", &Camera::cullingMask)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("rect", &Camera::rect);
}

void Camera::OnEnable() { Engine::Require().CameraEnabled(id()); }

void Camera::OnDisable() { Engine::Require().CameraDisabled(id()); }

// Answers from a memo while the three counters stored with it are unchanged, and otherwise takes
// the first active camera tagged MainCamera in the engine's list. The memo keeps an id, not a
// pointer, so the camera is looked up again on each call.
Camera* Camera::main() {
    Engine* e = Engine::current();
    if (!e) return nullptr;
    Engine::MainCameraMemo& m = e->mainCameraMemo();
    if (m.cameras == e->camerasSerial() &&
        m.hierarchy == GameObject::hierarchyEpoch() && m.tags == GameObject::tagsEpoch())
        return static_cast<Camera*>(detail::LookupObject(m.answer));
    // Stored with an empty answer before the search, so that finding no camera is remembered too
    // and the list is not searched again on the next call.
    m = {e->camerasSerial(), GameObject::hierarchyEpoch(), GameObject::tagsEpoch(), {}};
    for (ObjectId id : e->enabledCameras()) {
        auto* c = static_cast<Camera*>(detail::LookupObject(id));
        if (c && c->isActiveAndEnabled() && c->gameObject()->tag() == "MainCamera") {
            m.answer = id;
            return c;
        }
    }
    return nullptr;
}

void Light::Reflect(TypeBuilder<Light>& t) {
    t.field("type", &Light::type)
        .field("intensity", &Light::intensity)
        .field("color", &Light::color)
        .field("range", &Light::range)
        .field("shadows", &Light::shadows);
}

void Sky::Reflect(TypeBuilder<Sky>& t) {
    t.field("zenith", &Sky::zenith)
        .field("horizon", &Sky::horizon)
        .field("below", &Sky::below)
        .field("skyLight", &Sky::skyLight)
        .field("groundLight", &Sky::groundLight)
        .field("fogDensity", &Sky::fogDensity)
        .field("fogStart", &Sky::fogStart)
        .field("clouds", &Sky::clouds);
}

MeshRenderer::MeshRenderer(const MeshRenderer& o)
    : Component(o), mesh(o.mesh), castShadows(o.castShadows), sharedMaterial(o.sharedMaterial) {
    // A copy gets its own material instance when it first asks for one.
    if (o.instance_) instance_ = std::make_shared<Material>(*o.instance_);
}

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
    // The name "material" leads to the shared material, so access by name does not create an
    // instance.
    t.field("mesh", &MeshRenderer::mesh)
        .field("material", &MeshRenderer::sharedMaterial)
        .field("castShadows", &MeshRenderer::castShadows);
}

// The first call copies sharedMaterial, or makes a default material if there is none; later calls
// return that same copy. Changing sharedMaterial afterwards does not reach it. The renderer keeps
// ownership of the result.
Material* MeshRenderer::material() {
    if (!instance_) {
        instance_ = sharedMaterial ? std::make_shared<Material>(*sharedMaterial)
                                   : std::make_shared<Material>();
        if (sharedMaterial) instance_->name = sharedMaterial->name + " (Instance)";
    }
    return instance_.get();
}

// Starts from the first vertex and widens per axis: (1, 2, 3) and (-1, 5, 0) give the corners (-1,
// 2, 0) and (1, 5, 3).
void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = {};
        return;
    }
    boundsMin = boundsMax = vertices[0];
    for (const Vector3& v : vertices)
        for (int i = 0; i < 3; ++i) {
            boundsMin[i] = std::min(boundsMin[i], v[i]);
            boundsMax[i] = std::max(boundsMax[i], v[i]);
        }
}

namespace {
// What an art maker makes, run once: the maker is gone afterwards.
template <typename T>
std::shared_ptr<T> RunMakerOnce(std::function<std::shared_ptr<T>()>& maker) {
    if (!maker) return nullptr;
    auto make = std::move(maker);
    // A moved-from std::function may still hold something, so it is emptied explicitly. This
    // happens before the call, so a maker that comes back here finds nothing to run.
    maker = nullptr;
    return make();
}
}  // namespace

// Moves the made data into this object, so pointers to this mesh stay good. With no maker, or one
// that returns null, the mesh is left as it was.
void Mesh::Make() {
    std::shared_ptr<Mesh> made = RunMakerOnce(maker);
    if (!made) return;
    vertices = std::move(made->vertices);
    normals = std::move(made->normals);
    uv = std::move(made->uv);
    colors = std::move(made->colors);
    indices = std::move(made->indices);
    boundsMin = made->boundsMin;
    boundsMax = made->boundsMax;
    // The extra one moves the number on even when the made mesh is at 0: 4 plus a made revision of
    // 2 becomes 7.
    revision += made->revision + 1;
}

void Texture::Make() {
    std::shared_ptr<Texture> made = RunMakerOnce(maker);
    if (!made) return;
    width = made->width;
    height = made->height;
    rgba = std::move(made->rgba);
    revision += made->revision + 1;
}

// The cross product is twice as long as the triangle's area, so summing before normalizing lets
// larger triangles weigh more at a shared vertex.
void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3{});
    // One or two indices left over at the end form no triangle and are ignored.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // A triangle that points outside the vertices is skipped; the others still count.
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals) n = n.normalized();
    ++revision;
}

}  // namespace ws
