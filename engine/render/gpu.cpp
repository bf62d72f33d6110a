/*
 * Builds shader programs and keeps GL copies of meshes, textures and per-instance data. MeshFor
 * and TextureFor find a copy by the asset's address, upload it again when the asset or its
 * revision differs, and mark it used; Collect later frees what has lost its mark. Instance data
 * goes through one shared buffer: BeginFrame rewinds its cursor, UploadInstances appends and
 * returns an offset, and BindInstanceAttributes points the bound vertex array at that offset. The
 * GL calls, those in the destructors included, need the context that owns the objects to be
 * current.
 */
#include "engine/render/gpu.h"

#include "engine/render/gl.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engine/render/render_math.h"

namespace ws::render {

std::string ShaderSourceFor(const char* source, bool es) {
    std::string text = source;
    static constexpr std::string_view kDesktop = "#version 330 core\n";
    if (!es || !text.starts_with(kDesktop)) return text;
    return "#version 300 es\n"
           "precision highp float;\n"
           "precision highp int;\n"
           "precision highp sampler2D;\n"
           "precision highp sampler2DShadow;\n" +
           text.substr(kDesktop.size());
}

namespace {

// The defines go in after the first newline because GLSL wants the version line ahead of them;
// they must end in a newline themselves, or the last one runs into the line that follows. On
// failure `out` is 0 again and the caller has nothing to delete.
bool CompileStage(GLenum stage, const char* source, const std::string& defines, const std::string& name,
                  std::string* error, GLuint& out) {
    out = glCreateShader(stage);
    std::string text = ShaderSourceFor(source, GlIsEs());
    if (!defines.empty()) text.insert(text.find('\n') + 1, defines);
    const char* src = text.c_str();
    glShaderSource(out, 1, &src, nullptr);
    glCompileShader(out);
    GLint ok = 0;
    glGetShaderiv(out, GL_COMPILE_STATUS, &ok);
    if (ok) return true;
    char log[4096] = {};
    glGetShaderInfoLog(out, sizeof log, nullptr, log);
    if (error)
        *error = "shader " + name + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                 " does not compile: " + log;
    glDeleteShader(out);
    out = 0;
    return false;
}

}  // namespace

Program::~Program() {
    if (id_) glDeleteProgram(id_);
}

// If the fragment stage fails, the vertex shader already made is deleted here. A failed link sets
// id_ back to 0, which keeps built() false and leaves the destructor nothing to delete.
bool Program::Build(const std::string& name, const char* vertex, const char* fragment,
                    std::string* error, const std::string& defines) {
    GLuint vs = 0, fs = 0;
    if (!CompileStage(GL_VERTEX_SHADER, vertex, defines, name, error, vs)) return false;
    if (!CompileStage(GL_FRAGMENT_SHADER, fragment, defines, name, error, fs)) {
        glDeleteShader(vs);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // A shader still attached is only marked for deletion, so the program stays whole and GL frees
    // the shaders along with it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[4096] = {};
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        if (error) *error = "shader " + name + " does not link: " + log;
        glDeleteProgram(id_);
        id_ = 0;
        return false;
    }
    return true;
}

void Program::Use() const { glUseProgram(id_); }

// Locations are fixed once a program is linked, so the driver is asked once per name. A missing
// name is stored as -1 too, and GL ignores a uniform set at -1.
int Program::Uniform(const char* name) const {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    int loc = glGetUniformLocation(id_, name);
    uniforms_.emplace(name, loc);
    return loc;
}

GpuCache::~GpuCache() {
    for (auto& [k, g] : meshes_) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    }
    for (auto& set : textures_)
        for (auto& [k, t] : set) glDeleteTextures(1, &t.id);
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
    if (white_) glDeleteTextures(1, &white_);
}

// Only the call that makes the texture leaves it bound, on whichever unit is active; later calls
// just return the id, so binding is up to the caller.
unsigned int GpuCache::WhiteWorldTexture() {
    if (white_) return white_;
    const uint8_t texel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return white_;
}

// Refills the same GL objects on a refresh, so their ids stay valid while the contents change. Uv
// and colour arrays may be shorter than the vertices: the rest get uv 0 and white. Normals are
// used only if there is one per vertex, otherwise the whole set is computed.
void GpuCache::Upload(GpuMesh& g, const Mesh& m) {
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    const size_t n = m.vertices.size();
    // position 3, normal 3, uv 2, colour 4
    std::vector<float> data(n * 12);
    std::vector<Vector3> normals = m.normals;
    if (normals.size() != n) {
        // Face normals summed per vertex, for meshes made without them.
        normals.assign(n, Vector3{});
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
            if (a >= n || b >= n || c >= n) continue;
            // The cross product is left unnormalised, so large faces weigh more: its length is
            // twice the triangle's area, 4 for a right triangle with legs of 2 and 1 for legs of
            // 1.
            Vector3 fn = Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
            normals[a] += fn;
            normals[b] += fn;
            normals[c] += fn;
        }
        for (auto& v : normals) v = v.normalized();
    }
    g.boundsMin = g.boundsMax = n ? m.vertices[0] : Vector3{};
    for (size_t i = 0; i < n; ++i) {
        float* d = &data[i * 12];
        const Vector3& p = m.vertices[i];
        for (int k = 0; k < 3; ++k) {
            g.boundsMin[k] = std::min(g.boundsMin[k], p[k]);
            g.boundsMax[k] = std::max(g.boundsMax[k], p[k]);
        }
        d[0] = p.x, d[1] = p.y, d[2] = p.z;
        d[3] = normals[i].x, d[4] = normals[i].y, d[5] = normals[i].z;
        Vector2 uv = i < m.uv.size() ? m.uv[i] : Vector2{};
        d[6] = uv.x, d[7] = uv.y;
        // Vertex colours are written in sRGB like every other colour; light adds up linearly.
        Color c = i < m.colors.size() ? SrgbToLinear(m.colors[i]) : Color::white();
        d[8] = c.r, d[9] = c.g, d[10] = c.b, d[11] = c.a;
    }
    // Indices that point past the vertices would read outside the buffer: drop them.
    std::vector<uint32_t> idx;
    idx.reserve(m.indices.size());
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
        if (m.indices[i] < n && m.indices[i + 1] < n && m.indices[i + 2] < n)
            idx.insert(idx.end(), {m.indices[i], m.indices[i + 1], m.indices[i + 2]});
    g.indexCount = static_cast<int>(idx.size());
    // Must come after the filter above, since it needs every index below the vertex count, and
    // before the index upload below, since it reorders idx and the clusters' ranges refer to the
    // new order.
    g.clusters = BuildClusters(m.vertices, idx);

    // The vertex array records the index buffer binding and, for each attribute, the buffer bound
    // when its pointer is set, so it has to be bound first. A vertex is 12 floats, 48 bytes, with
    // its parts at bytes 0, 12, 24 and 32.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = 12 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)),
                 idx.data(), GL_STATIC_DRAW);
    // These advance once per instance. They get no pointer here, so BindInstanceAttributes must
    // run on this vertex array before it is drawn.
    for (GLuint a = 4; a <= 8; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    g.revision = m.revision;
    // Counted up before it is stored, so the first upload is 1 and 0 means nothing was uploaded
    // yet.
    g.upload = ++uploads_;
}

// The pointer stays good while other meshes are added, as the map does not move its elements, but
// Collect may erase the entry. A mesh whose triangles were all dropped keeps its entry and returns
// null, which avoids a new upload on each call.
GpuMesh* GpuCache::MeshFor(const std::shared_ptr<Mesh>& mesh) {
    if (mesh) mesh->Make();
    if (!mesh || mesh->vertices.empty() || mesh->indices.size() < 3) return nullptr;
    GpuMesh& g = meshes_[mesh.get()];
    // A new mesh can get the address of a freed one and so find its entry; the weak pointer then
    // locks to null and forces an upload. A fresh entry takes the same path.
    if (g.source.lock() != mesh || g.revision != mesh->revision) {
        g.source = mesh;
        Upload(g, *mesh);
    }
    g.used = true;
    return g.indexCount > 0 ? &g : nullptr;
}

// One texture can have two entries, one per `srgb` value, each with its own id and revision. As
// only an upload binds the texture, a caller can't count on it being bound.
GpuTexture* GpuCache::TextureFor(const std::shared_ptr<Texture>& tex, bool srgb) {
    if (tex) tex->Make();
    if (!tex || tex->width <= 0 || tex->height <= 0 ||
        tex->rgba.size() < static_cast<size_t>(tex->width) * static_cast<size_t>(tex->height) * 4)
        return nullptr;
    GpuTexture& t = textures_[srgb ? 1 : 0][tex.get()];
    if (t.source.lock() != tex || t.revision != tex->revision) {
        if (!t.id) glGenTextures(1, &t.id);
        glBindTexture(GL_TEXTURE_2D, t.id);
        // This setting is shared by the whole context; at 8, a row of 3 pixels (12 bytes) would be
        // read as 16.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Rows are stored top first; GL wants the bottom row first.
        const size_t row = static_cast<size_t>(tex->width) * 4;
        std::vector<uint8_t> flipped(tex->rgba.size());
        // With a height of 4, row 0 of the copy comes from row 3 and row 3 from row 0.
        for (int y = 0; y < tex->height; ++y)
            std::memcpy(&flipped[static_cast<size_t>(y) * row],
                        &tex->rgba[static_cast<size_t>(tex->height - 1 - y) * row], row);
        glTexImage2D(GL_TEXTURE_2D, 0, srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, tex->width, tex->height, 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        GLint wrap = srgb ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        t.hasAlpha = false;
        // Looks at every fourth byte, the alpha, and stops at the first that is not fully opaque.
        for (size_t i = 3; i < tex->rgba.size(); i += 4)
            if (tex->rgba[i] < 255) {
                t.hasAlpha = true;
                break;
            }
        t.source = tex;
        t.revision = tex->revision;
    }
    t.used = true;
    return &t;
}

// Each sweep clears the marks it finds, so an entry goes at the second sweep after its last use at
// the latest: last used before call 601, it is unmarked at 1200 and freed at 1800. An entry whose
// asset is gone is freed at the next sweep, marked or not.
void GpuCache::Collect() {
    // Every few seconds of frames; an asset unused that long is likely gone for good.
    if (++frames_ % 600 != 0) return;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (!it->second.used || it->second.source.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
    for (auto& set : textures_)
        for (auto it = set.begin(); it != set.end();) {
            if (!it->second.used || it->second.source.expired()) {
                glDeleteTextures(1, &it->second.id);
                it = set.erase(it);
            } else {
                it->second.used = false;
                ++it;
            }
        }
}

// The caller keeps first + count within `data`. Replacing the storage drops what was uploaded
// earlier in the frame, so draw from an offset before uploading again.
size_t GpuCache::UploadInstances(const std::vector<Instance>& data, size_t first, size_t count) {
    const size_t bytes = count * sizeof(Instance);
    if (!instanceVbo_) glGenBuffers(1, &instanceVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    if (instanceCursor_ == 0 && instanceCapacity_ > 0) {
        // First upload of the frame: new storage, so the last frame's draws need no wait.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    }
    // With 1048576 bytes of storage and the cursor at 1048320, ten instances (800 bytes) do not
    // fit: the storage doubles to 2097152 and they land at offset 0.
    if (instanceCursor_ + bytes > instanceCapacity_) {
        // Fresh storage; draws already issued keep reading the old contents.
        instanceCapacity_ = std::max(instanceCapacity_ * 2, std::max<size_t>(bytes, 1 << 20));
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
        instanceCursor_ = 0;
    }
    size_t offset = instanceCursor_;
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes),
                    data.data() + first);
    // Rounds the next start up to a multiple of 256: five instances take 400 bytes and move the
    // cursor by 512.
    instanceCursor_ += (bytes + 255) & ~size_t(255);
    return offset;
}

// The instance buffer must be bound to GL_ARRAY_BUFFER, as UploadInstances leaves it, because the
// pointers take whatever is bound there. A matrix fills four attributes, one per column: for
// offset 512 they start at 512, 528, 544 and 560, and the colour at 576.
void GpuCache::BindInstanceAttributes(size_t offset) {
    const GLsizei stride = sizeof(Instance);
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset + c * 4 * sizeof(float)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offset + 16 * sizeof(float)));
}

}  // namespace ws::render
