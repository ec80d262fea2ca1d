#pragma once
// Rendering seam: meshes, materials, renderers and the orthographic camera, drawn by a back end.
#include "platform/engine/GameObject.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Kelvo::Platform {

struct Ray {
    Vector3 origin{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};
};

class Mesh {
public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Color> colors;
    std::vector<Vector2> uv;
    std::vector<Vector3> normals;
    std::vector<int> triangles;
    // Bumped on every change the back end must upload again.
    unsigned version = 0;
    void MarkChanged() { ++version; }
};

// Shader plus named properties. Renderers share a material unless they ask for their own copy.
class Material {
public:
    explicit Material(std::string shader = "Standard") : m_Shader(std::move(shader)) {}

    const std::string& shader() const { return m_Shader; }
    void SetShader(std::string shader) { m_Shader = std::move(shader); }
    std::string name;

    void SetColor(const std::string& property, const Color& c) { m_Colors[property] = c; }
    Color GetColor(const std::string& property) const;
    bool HasColor(const std::string& property) const { return m_Colors.contains(property); }
    void SetFloat(const std::string& property, float v) { m_Floats[property] = v; }
    float GetFloat(const std::string& property) const;
    bool HasFloat(const std::string& property) const { return m_Floats.contains(property); }
    void SetTexture(const std::string& property, std::string textureName) {
        m_Textures[property] = std::move(textureName);
    }
    std::string GetTexture(const std::string& property) const;
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }

    const std::map<std::string, Color>& colors() const { return m_Colors; }
    const std::map<std::string, float>& floats() const { return m_Floats; }

private:
    std::string m_Shader;
    std::map<std::string, Color> m_Colors;
    std::map<std::string, float> m_Floats;
    std::map<std::string, std::string> m_Textures;
};

class Renderer : public Component {
public:
    // Shared materials are common to every renderer that uses them.
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    int sortingOrder = 0;

    std::shared_ptr<Material> sharedMaterial() const {
        return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
    }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own materials: the shared ones are copied on first access.
    std::vector<std::shared_ptr<Material>>& materials();
    std::shared_ptr<Material> material();

private:
    bool m_OwnMaterials = false;
};

class MeshRenderer final : public Renderer {
public:
    std::shared_ptr<Mesh> mesh;
};

// Text laid flat in the object's local xz plane, facing +y and read with +z up (the top-down
// camera's view), centred on the object.
class TextMesh final : public Component {
public:
    std::string text;
    float characterSize = 0.5f; // world height of one line
    Color color{0.1f, 0.1f, 0.1f, 1.0f};
    bool bold = true;
    int sortingOrder = 10;
};

class Camera final : public Component {
public:
    bool orthographic = true;
    float orthographicSize = 5.0f; // half the view height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    int depth = 0;
    // A hint of depth for a view from above: a point shows this many world units further up the view
    // per world unit of height (world y) it stands above the ground plane y = 0, so things that rise
    // or fall read as moving up or down the screen. 0 is a plain orthographic view. Objects under the
    // camera's own transform ride with it and do not lean.
    float heightLean = 0.0f;

    static Camera* main();
    // Viewport: (0,0) bottom-left to (1,1) top-right; screen: pixels with y up from the bottom.
    float aspect() const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Ray ScreenPointToRay(const Vector2& screen) const;
};

// A box that reports presses to its object's components.
class BoxCollider final : public Component {
public:
    Vector3 center{0.0f};
    Vector3 size{1.0f};
    // Distance along the ray to the box, if hit.
    std::optional<float> Raycast(const Ray& ray) const;
};

struct RaycastHit {
    BoxCollider* collider = nullptr;
    float distance = 0.0f;
    Vector3 point{0.0f};
};
// Nearest active collider hit by the ray.
std::optional<RaycastHit> Raycast(World& world, const Ray& ray);

class Screen {
public:
    static int width() { return s_Width; }
    static int height() { return s_Height; }
    static float dpi() { return s_Dpi; }
    static void SetSize(int w, int h) {
        s_Width = w;
        s_Height = h;
    }
    static void SetDpi(float dpi) { s_Dpi = dpi; }
    // Full screen as the game asks for it; a window back end follows it between frames.
    static bool fullScreen() { return s_FullScreen; }
    static void SetFullScreen(bool on) { s_FullScreen = on; }

private:
    static inline bool s_FullScreen = false;
    static inline int s_Width = 720;
    static inline int s_Height = 1280;
    static inline float s_Dpi = 160.0f;
};

class IRenderBackend {
public:
    virtual ~IRenderBackend() = default;
    virtual void Render(World& world) = 0;
    // Whether the last frame drew something that changes with time alone (rippling water): the next
    // frame differs even when nothing in the world moves.
    virtual bool changesWithTime() const { return false; }
};

// Draws nothing; remembers what a real back end would have drawn in the last frame.
class NullRenderBackend final : public IRenderBackend {
public:
    void Render(World& world) override;
    int framesRendered = 0;
    int lastDrawCount = 0;
};

} // namespace Kelvo::Platform
