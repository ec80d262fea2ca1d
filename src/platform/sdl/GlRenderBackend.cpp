/*
 * Draws one frame of the world and then the interface over it with OpenGL. Each frame walks the
 * world once, turning meshes, texts and particle systems into a flat list of items, uploading
 * changed mesh data on the way. The items are then sorted and drawn in two passes, opaque and
 * transparent, and the interface follows in screen pixels. Buffers live in a cache keyed by mesh
 * and are refreshed when the mesh's version number changes, so code that edits a mesh must change
 * that number. The frame counter ties the parts together: it decides when per-frame uniforms are
 * sent and when idle buffers are freed. Construction, drawing and destruction all need the GL
 * context to be current.
 */
#include "platform/sdl/GlRenderBackend.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/Log.h"
#include "platform/engine/Particles.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/sdl/GlInternal.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace Kelvo::Platform {

using Gl::MeshMode;

namespace {

// Meshes not drawn for this many frames give back their buffers (drawn again, they upload again).
constexpr long kForgetMeshAfterFrames = 600;
// Floats per vertex: position 3, colour 4, uv 2, normal 3.
constexpr int kFloatsPerVertex = 12;

// The program a material asks for, and whether the material's "_Blend" value is passed to it;
// without the hint the blend uniform is set to 0.
struct ShaderChoice {
    MeshMode mode = MeshMode::Standard;
    bool hint = false;
};

// Matches the whole name, case included. An unknown name falls back to Standard, so a misspelt
// shader still draws, and may even land in the opaque pass. Text and Opaque never come from here:
// the first is chosen by item type, the second by the pass.
ShaderChoice ChooseShader(const std::string& name) {
    if (name == "Standard")
        return {MeshMode::Standard, false};
    if (name == "Water")
        return {MeshMode::Water, false};
    if (name == "WaterFoam")
        return {MeshMode::WaterFoam, false};
    if (name == "Waterfall")
        return {MeshMode::Waterfall, false};
    if (name == "Particles")
        return {MeshMode::Particles, false};
    if (name == "Kelvo/HintBlendGrid")
        return {MeshMode::Standard, true};
    if (name == "Kelvo/HintBlendWater")
        return {MeshMode::Water, true};
    return {MeshMode::Standard, false};
}

Color Lighten(Color c, float k) {
    return {c.r + (1.0f - c.r) * k, c.g + (1.0f - c.g) * k, c.b + (1.0f - c.b) * k, c.a};
}

// The GPU copy of one mesh. The weak owner does not keep the mesh alive; it tells whether the
// entry still belongs to the mesh at that address. The struct has no destructor that releases the
// GL objects, so Free must run before an entry is erased.
struct GpuMesh {
    std::weak_ptr<Mesh> owner;
    GLuint vao = 0, vbo = 0, ibo = 0;
    // Allocated sizes, not the bytes in use: they stay as they are when a mesh shrinks, so that it
    // can grow back without a new allocation.
    std::size_t vboBytes = 0, iboBytes = 0;
    unsigned version = 0;
    bool uploaded = false;
    bool dynamic = false;
    int indexCount = 0;
    // Copy of the indices last sent, compared at the next upload so that a mesh whose vertices
    // move but whose triangles stay the same skips the index buffer.
    std::vector<GLuint> indices;
    bool hasNormals = false;
    bool uvUsable = false;
    bool opaqueColors = true;
    Vector3 centre{0.0f};
    Vector3 axisA{1.0f, 0.0f, 0.0f}; // scaled so the mesh spans 1 along it
    Vector3 axisB{0.0f, 0.0f, 1.0f};
    long lastUsed = 0;
};

// Records the layout in the vertex array bound at the time, reading from the buffer then bound to
// GL_ARRAY_BUFFER, so both must be bound before the call. One vertex takes 12 * 4 = 48 bytes;
// colour starts at byte 12, uv at 28 and the normal at 36.
void SetUpVertexLayout() {
    const auto stride = static_cast<GLsizei>(kFloatsPerVertex * sizeof(float));
    const auto attrib = [&](GLuint index, GLint size, int offsetFloats) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(
            index, size, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<const void*>(static_cast<std::size_t>(offsetFloats) * sizeof(float)));
    };
    attrib(0, 3, 0);
    attrib(1, 4, 3);
    attrib(2, 2, 7);
    attrib(3, 3, 9);
}

// The order of the twelve floats must agree with the offsets in SetUpVertexLayout and with
// kFloatsPerVertex; a change to one needs a change to all three.
void PushVertex(std::vector<float>& out, const Vector3& p, const Color& c, const Vector2& uv,
                const Vector3& n) {
    out.insert(out.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a, uv.x, uv.y, n.x, n.y, n.z});
}

// A location of -1 means the program has no such uniform, and OpenGL silently ignores values set
// there. That lets DrawItem set the same uniforms for every mesh mode without asking which of them
// the program uses.
struct MeshUniforms {
    GLint model = -1, viewProj = -1, normalMatrix = -1, clampDepth = -1, color = -1, shallow = -1, time = -1,
          blend = -1, hasNormals = -1, useUv = -1, centre = -1, axisA = -1, axisB = -1, tex = -1;
};

} // namespace

struct GlRenderBackend::Impl {
    // Held without knowing its type, just to keep the context's owner alive while GL objects
    // exist.
    std::shared_ptr<void> contextOwner;
    std::string error;
    bool ok = false;
    struct MeshProgram {
        GLuint id = 0;
        MeshUniforms u;
        long frame = -1; // last frame its per-frame uniforms were set
    };
    // Indexed by the number of the MeshMode, which is also the MODE value each program is compiled
    // with.
    MeshProgram programs[Gl::kMeshModeCount];
    // The program Use bound last, kept to avoid binding it again. 0 means unknown and forces a
    // bind.
    GLuint current = 0;
    Matrix4x4 viewProj{1.0f};
    GLuint white = 0;
    Gl::UiPass ui;
    Gl::TextCache text;
    // Keyed by address, which can be reused after a mesh dies; Ensure checks for that. Items keep
    // pointers to the values, which is sound because an unordered_map does not move its elements
    // when others are added.
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::vector<float> scratch;
    // Unit quad in the xz plane for texts; a stream for particles.
    GLuint quadVao = 0, quadVbo = 0;
    GLuint particleVao = 0, particleVbo = 0;
    // Allocated size of the particle buffer, which can exceed what the current frame fills.
    std::size_t particleBytes = 0;
    std::vector<float> particleData, particleUploaded;
    Stats stats;
    long frame = 0;
    bool timeDrawn = false; // the frame used a shader that moves with u_Time

    // One draw call. The pointers are borrowed and meant for the frame that filled them in. The
    // sequence number is the position in the world walk and settles ties in sorting. The vertex
    // range is used by particles, which share one buffer.
    struct Item {
        enum class Type { Mesh, Text, Particles } type = Type::Mesh;
        int order = 0;
        float depth = 0.0f;
        int seq = 0;
        Matrix4x4 model{1.0f};
        GpuMesh* mesh = nullptr;
        const Material* material = nullptr;
        const Gl::TextTexture* texture = nullptr;
        Color color{1, 1, 1, 1};
        int first = 0;
        int count = 0;
    };
    std::vector<Item> opaque, transparent;

    GpuMesh& Ensure(const std::shared_ptr<Mesh>& mesh);
    void Upload(GpuMesh& g, const Mesh& m);
    void Free(GpuMesh& g);
    static MeshMode ModeOf(const Item& item);
    const MeshUniforms& Use(MeshMode mode);
    void DrawItem(const Item& item, bool opaquePass);
};

// Deleting name 0 is a no-op in OpenGL, so a second call on the same entry does nothing. The
// upload flags are left alone, so callers drop the entry afterwards.
void GlRenderBackend::Impl::Free(GpuMesh& g) {
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
    glDeleteVertexArrays(1, &g.vao);
    g.vbo = g.ibo = g.vao = 0;
}

// Returns the entry for a mesh with its buffers up to date, creating or refreshing them as needed.
// It is called while the world is walked, before any drawing, so uploads do not disturb the draw
// state set later.
GpuMesh& GlRenderBackend::Impl::Ensure(const std::shared_ptr<Mesh>& mesh) {
    auto it = meshes.find(mesh.get());
    // A new mesh at the address of a freed one is a different mesh.
    if (it != meshes.end() && it->second.owner.lock() != mesh) {
        Free(it->second);
        meshes.erase(it);
        it = meshes.end();
    }
    if (it == meshes.end()) {
        GpuMesh g;
        g.owner = mesh;
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        // The index buffer binding is stored in the vertex array, so it is made while that array
        // is bound. Upload and DrawItem rely on it and bind just the vertex array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        SetUpVertexLayout();
        glBindVertexArray(0);
        it = meshes.emplace(mesh.get(), std::move(g)).first;
    }
    GpuMesh& g = it->second;
    // Changes are noticed by the version number alone; the vertex data is not compared.
    if (!g.uploaded || g.version != mesh->version)
        Upload(g, *mesh);
    g.lastUsed = frame;
    return g;
}

// Rebuilds the interleaved vertices from the mesh's separate arrays, and works out the bounds and
// flags that drawing needs. A colour, uv or normal array whose length differs from the vertex
// count is ignored as a whole, and white, (0, 0) or straight up takes its place.
void GlRenderBackend::Impl::Upload(GpuMesh& g, const Mesh& m) {
    const std::size_t n = m.vertices.size();
    const bool hasColors = m.colors.size() == n;
    const bool hasUv = m.uv.size() == n;
    g.hasNormals = m.normals.size() == n;
    scratch.clear();
    scratch.reserve(n * kFloatsPerVertex);
    Vector3 lo(0.0f), hi(0.0f);
    Vector2 uvLo(0.0f), uvHi(0.0f);
    g.opaqueColors = true;
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3& p = m.vertices[i];
        const Color c = hasColors ? m.colors[i] : Color{1, 1, 1, 1};
        const Vector2 uv = hasUv ? m.uv[i] : Vector2(0.0f);
        PushVertex(scratch, p, c, uv, g.hasNormals ? m.normals[i] : Vector3(0, 1, 0));
        // The first vertex starts the bounds. Starting from zero would stretch them to the origin
        // for a mesh that lies away from it, and shift the centre used for depth sorting.
        lo = i == 0 ? p : glm::min(lo, p);
        hi = i == 0 ? p : glm::max(hi, p);
        uvLo = i == 0 ? uv : glm::min(uvLo, uv);
        uvHi = i == 0 ? uv : glm::max(uvHi, uv);
        // One vertex below this alpha is enough to send the whole mesh to the transparent pass.
        if (c.a < 0.999f)
            g.opaqueColors = false;
    }
    // Uvs that all sit at one point carry no mapping, so they count as missing.
    g.uvUsable = hasUv && (uvHi.x - uvLo.x > 1e-5f || uvHi.y - uvLo.y > 1e-5f);
    // The two widest axes of the mesh, each scaled to span 1, map it when it has no uvs.
    g.centre = (lo + hi) * 0.5f;
    const Vector3 extent = hi - lo;
    int axes[3] = {0, 1, 2};
    std::sort(axes, axes + 3, [&](int a, int b) { return extent[a] > extent[b]; });
    const auto axis = [&](int k) {
        Vector3 v(0.0f);
        // Dividing by the extent makes the mesh span 1 along the axis; a flat axis gets 0 instead
        // of a division by zero. For extents (4, 0, 2) the order is x, z, y, so axisB is (0.25, 0,
        // 0) and axisA is (0, 0, 0.5).
        v[k] = extent[k] > 1e-6f ? 1.0f / extent[k] : 0.0f;
        return v;
    };
    // Across the widest-but-one axis, along the widest: a waterfall's streaks run down its drop.
    g.axisA = axis(axes[1]);
    g.axisB = axis(axes[0]);

    // Triangles that name a vertex the mesh lacks are dropped rather than sent to the driver.
    std::vector<GLuint> indices;
    indices.reserve(m.triangles.size());
    // The bound t + 2 leaves out an incomplete triangle at the end: seven indices give two
    // triangles.
    for (std::size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        const int a = m.triangles[t], b = m.triangles[t + 1], c = m.triangles[t + 2];
        const auto in = [n](int v) { return v >= 0 && static_cast<std::size_t>(v) < n; };
        if (in(a) && in(b) && in(c))
            indices.insert(indices.end(),
                           {static_cast<GLuint>(a), static_cast<GLuint>(b), static_cast<GLuint>(c)});
    }

    // Binding the vertex array also brings back this mesh's index buffer, which the
    // GL_ELEMENT_ARRAY_BUFFER calls below write to.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    const std::size_t bytes = scratch.size() * sizeof(float);
    // A mesh written again is likely to be written every frame (water): keep it in dynamic memory.
    if (g.uploaded && !g.dynamic) {
        g.dynamic = true;
        // A recorded size of 0 forces a new allocation below, since the usage hint can be changed
        // only by glBufferData. So the first upload is static, the second allocates again as
        // dynamic, and later ones that fit are written in place.
        g.vboBytes = 0;
    }
    if (bytes > g.vboBytes || bytes == 0) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), scratch.data(),
                     g.dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
        g.vboBytes = bytes;
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), scratch.data());
    }
    // The first upload must pass even when no triangle survived: the empty list equals the empty
    // stored one, but the buffer has no storage yet.
    if (!g.uploaded || indices != g.indices) {
        const std::size_t ibytes = indices.size() * sizeof(GLuint);
        if (ibytes > g.iboBytes || ibytes == 0) {
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ibytes), indices.data(),
                         GL_STATIC_DRAW);
            g.iboBytes = ibytes;
        } else {
            glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), indices.data());
        }
        g.indices = std::move(indices);
    }
    glBindVertexArray(0);
    // Counted from the stored list, because the local one may just have been moved from. It also
    // keeps stale indices beyond the end of a shrunken mesh from being drawn.
    g.indexCount = static_cast<int>(g.indices.size());
    g.version = m.version;
    g.uploaded = true;
    ++stats.meshUploads;
}

// Picks the program for an item of the transparent pass. A mesh without a material draws as
// Standard, and Water becomes WaterFoam when the material names a foam texture.
MeshMode GlRenderBackend::Impl::ModeOf(const Item& item) {
    if (item.type == Item::Type::Text)
        return MeshMode::Text;
    if (item.type == Item::Type::Particles)
        return MeshMode::Particles;
    const Material* mat = item.material;
    const ShaderChoice choice = ChooseShader(mat ? mat->shader() : std::string("Standard"));
    if (choice.mode == MeshMode::Water && mat && !mat->GetTexture("_FoamTex").empty())
        return MeshMode::WaterFoam;
    return choice.mode;
}

// Binds the program and returns its uniform locations. The camera matrix is sent once per program
// and frame, so viewProj must be final before the first item is drawn; a later change would reach
// just the programs not yet used. Render raises the frame number first, which makes every
// program's stored number out of date.
const MeshUniforms& GlRenderBackend::Impl::Use(MeshMode mode) {
    MeshProgram& p = programs[static_cast<int>(mode)];
    if (current != p.id) {
        glUseProgram(p.id);
        current = p.id;
    }
    // Uniforms common to the frame are set the first time a program is used in it.
    if (p.frame != frame) {
        p.frame = frame;
        glUniformMatrix4fv(p.u.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform1f(p.u.time, Time::realtimeSinceStartup());
        glUniform1i(p.u.tex, 0);
    }
    return p.u;
}

// Draws one item. Uniform values stay with their program between draws, so each branch sets again
// what another item may have left there. Expects the white texture to be bound on entry and leaves
// it bound.
void GlRenderBackend::Impl::DrawItem(const Item& item, bool opaquePass) {
    // The opaque list holds nothing but Standard meshes, so that pass needs no choice by material.
    const MeshMode mode = opaquePass ? MeshMode::Opaque : ModeOf(item);
    if (mode == MeshMode::Water || mode == MeshMode::WaterFoam || mode == MeshMode::Waterfall)
        timeDrawn = true;
    const MeshUniforms& u = Use(mode);
    const Matrix4x4& model = item.model;
    glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(model));
    // The inverse transpose keeps normals perpendicular to their surface when the model scales its
    // axes unequally or leans; the model matrix itself would tilt them.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    if (item.type == Item::Type::Text) {
        glUniform4f(u.color, item.color.r, item.color.g, item.color.b, item.color.a);
        glUniform1f(u.clampDepth, 0.0f);
        glBindTexture(GL_TEXTURE_2D, item.texture->texture);
        glBindVertexArray(quadVao);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        // Meshes and particles bind no texture of their own and count on finding the white one.
        glBindTexture(GL_TEXTURE_2D, white);
        ++stats.drawCalls;
        return;
    }
    if (item.type == Item::Type::Particles) {
        // White, because tint and fade are already in the vertex colours. The vertices are in
        // world space too, which is why the item keeps its identity model matrix.
        glUniform4f(u.color, 1.0f, 1.0f, 1.0f, 1.0f);
        glUniform1f(u.useUv, 1.0f);
        glUniform1f(u.clampDepth, 1.0f);
        glBindVertexArray(particleVao);
        glDrawArrays(GL_TRIANGLES, item.first, item.count);
        ++stats.drawCalls;
        return;
    }
    const Material* mat = item.material;
    const ShaderChoice choice = ChooseShader(mat ? mat->shader() : std::string("Standard"));
    const Color color = mat ? mat->GetColor("_Color") : Color{1, 1, 1, 1};
    // A material without a shallow colour of its own gets its main colour moved 45% towards white.
    const Color shallow = mat && mat->HasColor("_DepthGradientShallow")
                              ? mat->GetColor("_DepthGradientShallow")
                              : Lighten(color, 0.45f);
    glUniform4f(u.color, color.r, color.g, color.b, color.a);
    glUniform4f(u.shallow, shallow.r, shallow.g, shallow.b, shallow.a);
    glUniform1f(u.blend, choice.hint && mat ? mat->GetFloat("_Blend") : 0.0f);
    const GpuMesh& g = *item.mesh;
    glUniform1f(u.hasNormals, g.hasNormals ? 1.0f : 0.0f);
    glUniform1f(u.useUv, g.uvUsable ? 1.0f : 0.0f);
    glUniform3fv(u.centre, 1, glm::value_ptr(g.centre));
    glUniform3fv(u.axisA, 1, glm::value_ptr(g.axisA));
    glUniform3fv(u.axisB, 1, glm::value_ptr(g.axisB));
    // Set back to 0 because a mesh whose shader is "Particles" shares its program with particle
    // items, which set it to 1.
    glUniform1f(u.clampDepth, 0.0f);
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
}

// Builds the programs and the buffers that do not depend on the world. On failure the object still
// exists, with ok() false and the log in error(); Render then clears the screen but draws neither
// world nor interface.
GlRenderBackend::GlRenderBackend(std::shared_ptr<void> contextOwner) : m(std::make_unique<Impl>()) {
    m->contextOwner = std::move(contextOwner);
    bool meshOk = true;
    // Stops at the first program that fails, so the error holds one log for the mesh shaders
    // rather than the same mistake seven times.
    for (int mode = 0; mode < Gl::kMeshModeCount && meshOk; ++mode) {
        Impl::MeshProgram& p = m->programs[mode];
        const std::string defines = "#define MODE " + std::to_string(mode) + "\n";
        p.id = Gl::BuildProgram("mesh", defines.c_str(), Gl::kMeshVertex, Gl::kMeshFragment, m->error);
        meshOk = p.id != 0;
        const auto loc = [&](const char* name) { return glGetUniformLocation(p.id, name); };
        MeshUniforms& u = p.u;
        u.model = loc("u_Model");
        u.viewProj = loc("u_ViewProj");
        u.normalMatrix = loc("u_NormalMatrix");
        u.clampDepth = loc("u_ClampDepth");
        u.color = loc("u_Color");
        u.shallow = loc("u_Shallow");
        u.time = loc("u_Time");
        u.blend = loc("u_Blend");
        u.hasNormals = loc("u_HasNormals");
        u.useUv = loc("u_UseUv");
        u.centre = loc("u_Centre");
        u.axisA = loc("u_AxisA");
        u.axisB = loc("u_AxisB");
        u.tex = loc("u_Tex");
    }
    std::string uiError;
    // Tried even if the mesh shaders failed, so that one run reports both errors.
    const bool uiOk = m->ui.Init(uiError);
    if (!uiOk)
        m->error += (m->error.empty() ? "" : "; ") + uiError;
    m->ok = meshOk && uiOk;
    if (!m->ok)
        Debug::LogError("Renderer: " + m->error);
    const unsigned char whitePixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &m->white);
    glBindTexture(GL_TEXTURE_2D, m->white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // Text quad: x and z from -0.5 to 0.5, the top of the text towards +z.
    std::vector<float> quad;
    const Color w{1, 1, 1, 1};
    const Vector3 up(0, 1, 0);
    const Vector3 p00(-0.5f, 0, -0.5f), p10(0.5f, 0, -0.5f), p11(0.5f, 0, 0.5f), p01(-0.5f, 0, 0.5f);
    // The v coordinate is 0 at the +z edge and 1 at the -z edge, which puts the first row of the
    // texture at the top of the text.
    PushVertex(quad, p00, w, {0, 1}, up);
    PushVertex(quad, p10, w, {1, 1}, up);
    PushVertex(quad, p11, w, {1, 0}, up);
    PushVertex(quad, p00, w, {0, 1}, up);
    PushVertex(quad, p11, w, {1, 0}, up);
    PushVertex(quad, p01, w, {0, 0}, up);
    glGenVertexArrays(1, &m->quadVao);
    glGenBuffers(1, &m->quadVbo);
    glBindVertexArray(m->quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, m->quadVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quad.size() * sizeof(float)), quad.data(),
                 GL_STATIC_DRAW);
    SetUpVertexLayout();
    glGenVertexArrays(1, &m->particleVao);
    glGenBuffers(1, &m->particleVbo);
    glBindVertexArray(m->particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, m->particleVbo);
    // The buffer has no storage yet. The vertex array remembers the buffer's name, so Render can
    // allocate and grow it later without setting up the layout again.
    SetUpVertexLayout();
    glBindVertexArray(0);
}

GlRenderBackend::~GlRenderBackend() {
    for (auto& [key, g] : m->meshes)
        m->Free(g);
    glDeleteBuffers(1, &m->quadVbo);
    glDeleteVertexArrays(1, &m->quadVao);
    glDeleteBuffers(1, &m->particleVbo);
    glDeleteVertexArrays(1, &m->particleVao);
    glDeleteTextures(1, &m->white);
    for (Impl::MeshProgram& p : m->programs)
        if (p.id)
            glDeleteProgram(p.id);
    // The text cache and the interface pass free their objects before the context owner goes.
    auto owner = std::move(m->contextOwner);
    // Runs the destructors of the text cache and the interface pass; the local owner is released
    // after this, at the end of the body.
    m.reset();
}

bool GlRenderBackend::ok() const {
    return m->ok;
}

const std::string& GlRenderBackend::error() const {
    return m->error;
}

const GlRenderBackend::Stats& GlRenderBackend::stats() const {
    return m->stats;
}

// Speaks of the latest Render: true if it drew water or a waterfall, whose look changes even when
// nothing in the world does.
bool GlRenderBackend::changesWithTime() const {
    return m->timeDrawn;
}

void GlRenderBackend::Render(World& world) {
    const auto started = std::chrono::steady_clock::now();
    Impl& s = *m;
    // Raised before anything is collected, since Ensure stamps meshes with it and Use compares
    // against it.
    ++s.frame;
    ++s.stats.frames;
    s.timeDrawn = false;
    s.stats.drawCalls = 0;
    const int width = Screen::width();
    const int height = Screen::height();
    // A window without area still counts as a frame, but nothing is drawn and neither texts nor
    // meshes age out of their caches.
    if (width <= 0 || height <= 0)
        return;
    glViewport(0, 0, width, height);
    Camera* cam = Camera::main();
    const Color bg = cam ? cam->backgroundColor : Color{0.19f, 0.3f, 0.47f, 1.0f};
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    // glClear leaves the depth buffer untouched while depth writes are off.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    // Alpha has factors of its own so that the target stays opaque: blending 0.5 over the cleared
    // 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);

    if (cam && s.ok) {
        // The view matches Camera::WorldToViewportPoint: right, up and forward of the camera's
        // transform; depth runs from the near to the far clip plane.
        const Transform* ct = cam->transform();
        const Vector3 pos = ct->position();
        const Vector3 right = ct->right(), up = ct->up(), forward = ct->forward();
        const float halfH = cam->orthographicSize;
        const float halfW = cam->orthographicSize * cam->aspect();
        const float n = cam->nearClipPlane, f = cam->farClipPlane;
        // glm indexes by column first, so this fills the rows with right, up and forward. View
        // depth therefore grows away from the camera, not towards negative z as in the usual
        // OpenGL view matrix.
        Matrix4x4 view(1.0f);
        for (int c = 0; c < 3; ++c) {
            view[c][0] = right[c];
            view[c][1] = up[c];
            view[c][2] = forward[c];
        }
        view[3][0] = -glm::dot(right, pos);
        view[3][1] = -glm::dot(up, pos);
        view[3][2] = -glm::dot(forward, pos);
        Matrix4x4 proj(1.0f);
        proj[0][0] = halfW > 0.0f ? 1.0f / halfW : 1.0f;
        proj[1][1] = halfH > 0.0f ? 1.0f / halfH : 1.0f;
        // Maps depth n to -1 and f to 1. With n = 1 and f = 101, depth 1 gives 0.02 - 1.02 = -1
        // and depth 101 gives 2.02 - 1.02 = 1.
        proj[2][2] = 2.0f / (f - n);
        proj[3][2] = -(f + n) / (f - n);
        s.viewProj = proj * view;
        // Heights lean up the view (Camera::heightLean), except for what rides under the camera.
        Matrix4x4 lean(1.0f);
        // Column 1 is multiplied by a point's y, so a point moves along the camera's up in
        // proportion to its world height: with a lean of 0.5, height 2 moves it by 1 unit. It must
        // be applied after localToWorldMatrix, as heights are world heights.
        lean[1] += Vector4(up * cam->heightLean, 0.0f);
        const bool leaning = cam->heightLean != 0.0f;
        const auto leansOf = [ct, leaning](const Transform* t) {
            if (!leaning)
                return false;
            // Climbs the parents; meeting the camera's transform, or starting at it, means the
            // object moves with the camera and must not lean.
            for (; t; t = t->parent())
                if (t == ct)
                    return false;
            return true;
        };
        const auto depthOf = [&](const Vector3& p) { return glm::dot(p - pos, forward); };
        // The view is 2 * halfH units high: 1080 pixels with a half height of 5 give 108 pixels
        // per unit.
        const float pixelsPerUnit = halfH > 0.0f ? static_cast<float>(height) / (2.0f * halfH) : 1.0f;

        s.opaque.clear();
        s.transparent.clear();
        s.particleData.clear();
        int seq = 0;
        world.WalkAll(
            [&](GameObject& go) {
                Transform* t = go.transform();
                const bool leans = leansOf(t);
                const Matrix4x4 toWorld = leans ? lean * t->localToWorldMatrix() : t->localToWorldMatrix();
                for (MeshRenderer* r : go.GetComponents<MeshRenderer>()) {
                    if (!r->enabled() || !r->mesh || r->mesh->vertices.empty() || r->mesh->triangles.empty())
                        continue;
                    Impl::Item item;
                    item.mesh = &s.Ensure(r->mesh);
                    item.model = toWorld;
                    item.material = r->sharedMaterial().get();
                    item.order = r->sortingOrder;
                    // Measured at the middle of the bounds, since a mesh may lie far from its
                    // transform's origin.
                    item.depth = depthOf(Vector3(item.model * Vector4(item.mesh->centre, 1.0f)));
                    item.seq = seq++;
                    const ShaderChoice choice =
                        ChooseShader(item.material ? item.material->shader() : std::string("Standard"));
                    // All three must hold: one translucent vertex or a translucent material colour
                    // needs blending, and this pass has none.
                    const bool opaque = choice.mode == MeshMode::Standard && item.mesh->opaqueColors &&
                                        (!item.material || item.material->GetColor("_Color").a >= 0.999f);
                    (opaque ? s.opaque : s.transparent).push_back(item);
                }
                for (TextMesh* tm : go.GetComponents<TextMesh>()) {
                    if (!tm->enabled() || tm->text.empty() || tm->characterSize <= 0.0f)
                        continue;
                    const float lineWorld = tm->characterSize * std::fabs(t->lossyScale().z);
                    // Rounded up to a multiple of 4 so that a slow zoom reuses cached textures
                    // instead of rendering the text at each pixel size: 41 pixels become 44. The
                    // height uses the z scale because the text quad stands along z.
                    int px = static_cast<int>(std::ceil(lineWorld * pixelsPerUnit / 4.0f)) * 4;
                    px = std::clamp(px, 8, 192);
                    const Gl::TextTexture* tex = s.text.Get(tm->text, px, tm->bold);
                    if (!tex)
                        continue;
                    const float lineH = static_cast<float>(s.text.LineHeight(px, tm->bold));
                    // One line is characterSize high, so the texture's height is counted in lines:
                    // 80 pixels at a line height of 40 and a size of 0.5 give a quad 1 unit high.
                    // The transform's scale comes in through toWorld.
                    const float quadH = tm->characterSize * static_cast<float>(tex->height) / lineH;
                    const float quadW =
                        quadH * static_cast<float>(tex->width) / static_cast<float>(tex->height);
                    Impl::Item item;
                    item.type = Impl::Item::Type::Text;
                    item.model = toWorld * glm::scale(Matrix4x4(1.0f), Vector3(quadW, 1.0f, quadH));
                    item.texture = tex;
                    item.color = tm->color;
                    item.order = tm->sortingOrder;
                    item.depth = depthOf(t->position());
                    item.seq = seq++;
                    s.transparent.push_back(item);
                }
                for (ParticleSystem* ps : go.GetComponents<ParticleSystem>()) {
                    if (!ps->enabled() || ps->particleCount() == 0)
                        continue;
                    Color tint = ps->startColor;
                    int order = 0;
                    if (auto* r = go.GetComponent<Renderer>()) {
                        order = r->sortingOrder;
                        if (auto mat = r->sharedMaterial()) {
                            const Color c = mat->GetColor("_Color");
                            tint = {tint.r * c.r, tint.g * c.g, tint.b * c.b, tint.a * c.a};
                        }
                    }
                    Impl::Item item;
                    item.type = Impl::Item::Type::Particles;
                    // Counted in vertices, as glDrawArrays expects. After one particle the buffer
                    // holds 72 floats, so the next system starts at vertex 6.
                    item.first = static_cast<int>(s.particleData.size() / kFloatsPerVertex);
                    const float scale = std::fabs(t->lossyScale().x);
                    for (const ParticleSystem::Particle& p : ps->particles()) {
                        const Vector3 c = Vector3(toWorld * Vector4(p.position, 1.0f));
                        const float h = 0.5f * p.size * scale;
                        const float life = p.lifetime > 0.0f ? p.lifetime : 1.0f;
                        // Particles fade over the last 30% of their life: with a lifetime of 2 and
                        // an age of 1.7, alpha is scaled by 0.3 / 0.6 = 0.5. A lifetime of 0 or
                        // less counts as 1, which avoids dividing by zero.
                        const float fade = std::clamp((life - p.age) / (0.3f * life), 0.0f, 1.0f);
                        const Color col{tint.r, tint.g, tint.b, tint.a * fade};
                        // The corners are laid out along the camera's right and up, so each quad
                        // faces the camera whatever the rotation of its system.
                        const Vector3 a = c - right * h - up * h, b = c + right * h - up * h;
                        const Vector3 d = c + right * h + up * h, e = c - right * h + up * h;
                        const Vector3 nrm(0, 1, 0);
                        PushVertex(s.particleData, a, col, {0, 0}, nrm);
                        PushVertex(s.particleData, b, col, {1, 0}, nrm);
                        PushVertex(s.particleData, d, col, {1, 1}, nrm);
                        PushVertex(s.particleData, a, col, {0, 0}, nrm);
                        PushVertex(s.particleData, d, col, {1, 1}, nrm);
                        PushVertex(s.particleData, e, col, {0, 1}, nrm);
                    }
                    item.count = static_cast<int>(s.particleData.size() / kFloatsPerVertex) - item.first;
                    item.order = order;
                    item.depth = depthOf(t->position());
                    item.seq = seq++;
                    s.transparent.push_back(item);
                }
                return true;
            },
            false);

        // Unchanged particles, seen from an unturned camera, give the same floats and need no
        // upload. All systems are collected before this point because they share the buffer.
        if (!s.particleData.empty() && s.particleData != s.particleUploaded) {
            glBindBuffer(GL_ARRAY_BUFFER, s.particleVbo);
            const std::size_t bytes = s.particleData.size() * sizeof(float);
            if (bytes > s.particleBytes) {
                // Twice the need is allocated, so a growing number of particles does not allocate
                // anew each frame.
                s.particleBytes = bytes * 2;
                glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.particleBytes), nullptr,
                             GL_DYNAMIC_DRAW);
            }
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), s.particleData.data());
            s.particleUploaded = s.particleData;
            ++s.stats.particleUploads;
        }

        // Sorting order first; within it the farthest first, so transparent surfaces blend over
        // what lies behind them and coplanar ones keep their sorting order.
        const auto byOrder = [](const Impl::Item& a, const Impl::Item& b) {
            if (a.order != b.order)
                return a.order < b.order;
            if (a.depth != b.depth)
                return a.depth > b.depth;
            // std::sort does not keep equal elements in order; the walk number makes the result
            // the same from frame to frame, without flicker.
            return a.seq < b.seq;
        };
        // Opaque surfaces go the other way, nearest and highest sorting order first with a strict
        // depth test: hidden fragments are never shaded, and of two coplanar surfaces the higher
        // sorting order still wins.
        std::sort(s.opaque.begin(), s.opaque.end(), [](const Impl::Item& a, const Impl::Item& b) {
            if (a.order != b.order)
                return a.order > b.order;
            if (a.depth != b.depth)
                return a.depth < b.depth;
            // Reversed as well: the item walked later is drawn first and GL_LESS rejects the
            // earlier one at equal depth. The later one thus ends up visible, as it does in the
            // transparent pass.
            return a.seq > b.seq;
        });
        std::sort(s.transparent.begin(), s.transparent.end(), byOrder);

        // The interface pass of the previous frame used programs of its own, so the remembered one
        // can no longer be relied on.
        s.current = 0;
        glBindTexture(GL_TEXTURE_2D, s.white);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDepthFunc(GL_LESS);
        for (const Impl::Item& item : s.opaque)
            s.DrawItem(item, true);
        // Equal depth must pass here, or a transparent surface lying exactly on an opaque one
        // would vanish.
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_BLEND);
        // Transparent items are tested against the opaque depth but write none, so they cannot cut
        // holes in items drawn after them.
        glDepthMask(GL_FALSE);
        for (const Impl::Item& item : s.transparent)
            s.DrawItem(item, false);
        glDepthMask(GL_TRUE);
        glBindVertexArray(0);
    }

    // The interface over the world, in screen pixels.
    glDisable(GL_DEPTH_TEST);
    // Drawn even without a camera. Blending is still on from above.
    if (s.ok) {
        s.ui.Draw(BuildUiDrawList(world), width, height, s.text, s.white);
        // Added, because the world's draws are already counted; the upload figures below are
        // running totals and are assigned.
        s.stats.drawCalls += s.ui.lastDrawCalls();
    }
    s.stats.interfaceUploads = s.ui.uploads();
    s.stats.textureUploads = s.text.uploads();
    // Comes after the interface, since ending the text cache's frame may free textures that the
    // items and the interface still point to.
    s.text.EndFrame();

    // Buffers of meshes that died, or that have not been drawn for a long while.
    for (auto it = s.meshes.begin(); it != s.meshes.end();) {
        // A mesh last used in frame 100 is freed in frame 701. The sorted lists may then hold
        // pointers to freed entries, but they are emptied before the next frame reads them.
        if (it->second.owner.expired() || s.frame - it->second.lastUsed > kForgetMeshAfterFrames) {
            s.Free(it->second);
            it = s.meshes.erase(it);
        } else {
            ++it;
        }
    }
    s.stats.cachedMeshes = static_cast<int>(s.meshes.size());
    // Time spent in this function on the CPU; the driver may still be working on the commands.
    s.stats.lastRenderMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

// Waits until the GPU has carried out all commands given so far.
void GlRenderBackend::Finish() {
    glFinish();
}

// Reads from the lower left corner of the framebuffer bound for reading, and returns RGBA rows
// with the top one first. On failure it returns false and leaves the output vector as it was.
bool GlRenderBackend::ReadPixels(int width, int height, std::vector<unsigned char>& rgbaTopDown) {
    if (width <= 0 || height <= 0)
        return false;
    const std::size_t row = static_cast<std::size_t>(width) * 4u;
    std::vector<unsigned char> bottomUp(row * static_cast<std::size_t>(height));
    // Keeps the rows free of padding, matching the row size computed above: at a width of 3 a row
    // is 12 bytes, which an alignment of 8 would pad to 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    if (glGetError() != GL_NO_ERROR)
        return false;
    rgbaTopDown.resize(bottomUp.size());
    // OpenGL delivers the bottom row first, so the rows are reversed: with a height of 3, output
    // row 0 comes from row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(rgbaTopDown.data() + static_cast<std::size_t>(y) * row,
                    bottomUp.data() + static_cast<std::size_t>(height - 1 - y) * row, row);
    return true;
}

} // namespace Kelvo::Platform
