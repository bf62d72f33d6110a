// The GPU side of the renderer's assets: shader programs, and the copies of meshes and
// textures, made on first draw and refreshed when an asset's revision moves on. Names are
// plain GL object ids, so that no GL header leaks out of the .cpp files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/clusters.h"
#include "platform/renderer.h"

namespace ws::render {

struct DrawCounter {
    int drawCalls = 0;
    int64_t triangles = 0;
};

// A shader written for desktop GL 3.3 ("#version 330 core") as the context wants it: on an
// OpenGL ES context the version line becomes "#version 300 es" followed by the default
// precisions ES asks for; anything else comes back unchanged.
std::string ShaderSourceFor(const char* source, bool es);

class Program {
public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Compiles and links; on failure `error` holds the driver's log with the program's name.
    // `defines` ("#define NAME VALUE" lines) go right after the version line of both stages.
    bool Build(const std::string& name, const char* vertex, const char* fragment, std::string* error,
               const std::string& defines = {});
    bool built() const { return id_ != 0; }
    void Use() const;
    int Uniform(const char* name) const;  // -1 when the program has none of that name
    unsigned int id() const { return id_; }

private:
    unsigned int id_ = 0;
    mutable std::unordered_map<std::string, int> uniforms_;
};

// A mesh on the GPU: one interleaved buffer (position, normal, uv, colour) and indices.
// Attributes 4..8 are the per-instance model matrix and colour, pointed at by each draw.
struct GpuMesh {
    unsigned int vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
    uint64_t revision = ~0ull;
    uint64_t upload = 0;  // which upload this is, unique within its cache: the geometry it holds
    Vector3 boundsMin{}, boundsMax{};
    std::vector<Cluster> clusters;  // empty: drawn whole
    std::weak_ptr<Mesh> source;
    bool used = false;
};

struct GpuTexture {
    unsigned int id = 0;
    uint64_t revision = ~0ull;
    bool hasAlpha = false;
    std::weak_ptr<Texture> source;
    bool used = false;
};

// Per-instance data of the world shader: model matrix columns, then colour (linear).
struct Instance {
    float model[16];
    float color[4];
};

class GpuCache {
public:
    GpuCache() = default;
    ~GpuCache();
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    // The GPU copy of a mesh (uploaded or refreshed as needed); null for an empty mesh.
    GpuMesh* MeshFor(const std::shared_ptr<Mesh>& mesh);
    // `srgb`: world textures decode to linear when sampled; interface textures blend as
    // stored, so they are kept in a second, plain copy.
    GpuTexture* TextureFor(const std::shared_ptr<Texture>& tex, bool srgb);
    // Frees the copies of assets that no longer exist or were not drawn for a while.
    void Collect();
    // A white texel made like every world texture (sRGB, repeating, with its mip chain),
    // bound where a draw has no texture: the rasteriser then needs one compiled variant of
    // a program for textured and plain draws alike.
    unsigned int WhiteWorldTexture();

    // A dynamic buffer for per-instance data, grown as needed; returns the byte offset of
    // the data in the buffer, which stays bound to GL_ARRAY_BUFFER.
    size_t UploadInstances(const std::vector<Instance>& data, size_t first, size_t count);
    void BeginFrame() { instanceCursor_ = 0; }
    unsigned int instanceBuffer() const { return instanceVbo_; }
    // Points the instance attributes of the bound VAO at `offset` in the instance buffer.
    static void BindInstanceAttributes(size_t offset);

private:
    void Upload(GpuMesh& g, const Mesh& m);
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::unordered_map<const Texture*, GpuTexture> textures_[2];
    unsigned int instanceVbo_ = 0, white_ = 0;
    size_t instanceCapacity_ = 0, instanceCursor_ = 0;
    int frames_ = 0;
    uint64_t uploads_ = 0;
};

}  // namespace ws::render
