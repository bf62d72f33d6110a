// What the renderer draws: meshes with materials. Each MeshRenderer owns its material
// instance, so recolouring one bird leaves the others as they are.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace ws {

// Image data, by name from content (or made in code).
class Texture : public Asset {
public:
    static constexpr const char* kAssetKind = "Texture";
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4, sRGB
    uint64_t revision = 0;      // bumped when rgba changes, so the GPU copy follows

    // Like a mesh's: a texture with a `maker` has its size but no pixels until Make() takes
    // them from the texture the maker returns (once). The renderer calls it before it reads.
    std::function<std::shared_ptr<Texture>()> maker;
    void Make();
};

class Mesh : public Asset {
public:
    static constexpr const char* kAssetKind = "Mesh";
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;  // per-vertex tint, optional
    std::vector<uint32_t> indices;
    Vector3 boundsMin{}, boundsMax{};
    uint64_t revision = 0;
    void RecalculateBounds();
    void RecalculateNormals();

    // Art can be named now and made when first needed: a mesh with a `maker` stays empty
    // until Make() fills it from the mesh the maker returns (once; the name stays). Whatever
    // reads a mesh's contents (the renderer, a mesh collider) calls Make() first, so a run
    // that draws nothing never builds what only the picture needs.
    std::function<std::shared_ptr<Mesh>()> maker;
    void Make();
};

class Material : public Asset {
public:
    static constexpr const char* kAssetKind = "Material";
    Color color = Color::white();
    std::shared_ptr<Texture> mainTexture;
    bool flatShading = false;
    bool unlit = false;
    bool transparent = false;
    float emission = 0.0f;
    bool doubleSided = false;  // both faces drawn, lit on the side seen (thin blades)
};

class MeshRenderer final : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& o);
    static void Reflect(TypeBuilder<MeshRenderer>& t);

    std::shared_ptr<Mesh> mesh;
    bool castShadows = true;
    // The renderer's own material: created from sharedMaterial on first use.
    Material* material();
    // What draws now, without making an instance: the own material once there is one,
    // else the shared one (null: the renderer's default).
    const Material* drawnMaterial() const {
        return instance_ ? instance_.get() : sharedMaterial.get();
    }
    std::shared_ptr<Material> sharedMaterial;

private:
    std::shared_ptr<Material> instance_;
};

}  // namespace ws
