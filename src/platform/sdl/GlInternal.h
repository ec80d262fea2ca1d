#pragma once
// Shared pieces of the OpenGL back end. Included only by src/platform/sdl sources.
#include "platform/engine/Canvas.h"
#include "platform/engine/Math.h"

#include <epoxy/gl.h>

#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

struct _TTF_Font;

namespace Kelvo::Platform::Gl {

// Whether the current context is OpenGL ES (shaders then start with "#version 300 es").
bool IsEs();
// Compiles and links a program from bodies without a version line, with `defines` ("#define ...\n"
// lines) after the version; 0 and the log on failure.
GLuint BuildProgram(const char* name, const char* defines, const char* vertexBody, const char* fragmentBody,
                    std::string& error);

// Shader bodies (no version line).
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

// Mesh fragment modes, chosen by material shader name; each is its own program (MODE), since a
// software rasteriser runs every branch of a shader.
// Opaque is Standard without blending or discard, for the opaque pass.
enum class MeshMode {
    Standard = 0,
    Water = 1,
    WaterFoam = 2,
    Waterfall = 3,
    Particles = 4,
    Text = 5,
    Opaque = 6
};
constexpr int kMeshModeCount = 7;

// Icon numbers the interface shader understands.
int IconId(const std::string& name);

struct TextTexture {
    GLuint texture = 0;
    int width = 0;
    int height = 0;
};

// Text rendered with SDL2_ttf into white textures whose alpha is the glyph coverage, cached by
// text, size, weight and wrap width; textures unused for a while are freed.
class TextCache {
public:
    TextCache();
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Null when the text is empty or no font could be opened (logged once).
    const TextTexture* Get(const std::string& text, int pixelSize, bool bold, int wrapWidth = 0,
                           TextAlign align = TextAlign::Center);
    // Height of one line at this size, in pixels.
    int LineHeight(int pixelSize, bool bold);
    void EndFrame();
    long uploads() const { return m_Uploads; }
    std::size_t size() const { return m_Entries.size(); }

private:
    _TTF_Font* Font(int pixelSize, bool bold);
    struct Entry {
        TextTexture tex;
        long lastUsed = 0;
    };
    std::unordered_map<std::string, Entry> m_Entries;
    std::map<std::pair<int, bool>, _TTF_Font*> m_Fonts;
    long m_Frame = 0;
    long m_Uploads = 0;
    bool m_Ready = false;
    bool m_Logged = false;
};

// The interface pass: shapes as signed-distance quads and texts as textured quads in one program,
// icons in a second one, batched in draw order.
class UiPass {
public:
    UiPass() = default;
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    bool Init(std::string& error);
    void Draw(const std::vector<UiDrawItem>& items, int screenWidth, int screenHeight, TextCache& text,
              GLuint whiteTexture);
    long uploads() const { return m_Uploads; }
    int lastDrawCalls() const { return m_DrawCalls; }

private:
    struct Vertex {
        float x, y;       // screen pixels
        float lx, ly;     // pixels from the shape's centre, or the text's texture coordinate
        float r, g, b, a; // colour
        float hw, hh, radius, kind;
        float icon, shadow;
    };
    struct Run {
        GLuint texture;
        bool icons;
        int first;
        int count;
    };
    void AddShape(const UiDrawItem& item);
    void AddText(const UiDrawItem& item, TextCache& text);
    void Quad(float x0, float y0, float x1, float y1, Vertex v, float lx0, float ly0, float lx1, float ly1,
              GLuint texture, bool icons);

    struct Program {
        GLuint id = 0;
        GLint screen = -1;
        GLint tex = -1;
    };
    Program m_Shapes;
    Program m_Icons;
    GLuint m_Vao = 0;
    GLuint m_Vbo = 0;
    std::vector<Vertex> m_Vertices;
    std::vector<Vertex> m_Uploaded;
    std::vector<Run> m_Runs;
    std::size_t m_Capacity = 0;
    long m_Uploads = 0;
    int m_DrawCalls = 0;
};

} // namespace Kelvo::Platform::Gl
