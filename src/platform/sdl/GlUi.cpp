/*
 * Draws the interface as textured quads in one vertex buffer. Draw turns each item into six
 * vertices through AddShape or AddText, and Quad groups neighbouring quads into runs that share a
 * program and a texture. Sizes, colours and shape kinds travel in the vertices, so different
 * shapes can share a draw call, and the fragment shader works out their edges per pixel. Runs keep
 * the order of the items, so later items are painted over earlier ones. Init must succeed before
 * Draw is called.
 */
#include "platform/sdl/GlInternal.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace Kelvo::Platform::Gl {
namespace {
// These values must match the thresholds in kUiFragment, which tests halfway between them: above
// 3.5 is text, below 1.5 a box.
constexpr float kRect = 0.0f, kRounded = 1.0f, kCircle = 2.0f, kIcon = 3.0f, kText = 4.0f;

float KindOf(ImageShape shape) {
    switch (shape) {
    case ImageShape::Rect:
        return kRect;
    case ImageShape::RoundedRect:
        return kRounded;
    case ImageShape::Circle:
        return kCircle;
    case ImageShape::Icon:
        return kIcon;
    }
    return kRect;
}
} // namespace

UiPass::~UiPass() {
    if (m_Vbo)
        glDeleteBuffers(1, &m_Vbo);
    if (m_Vao)
        glDeleteVertexArrays(1, &m_Vao);
    if (m_Shapes.id)
        glDeleteProgram(m_Shapes.id);
    if (m_Icons.id)
        glDeleteProgram(m_Icons.id);
}

// Builds the same two sources twice, so that the long icon code stays out of the program used for
// shapes and text. Returns false with the reason in `error` at the first failure, before any
// buffer is made.
bool UiPass::Init(std::string& error) {
    const auto build = [&](Program& p, const char* name, const char* defines) {
        p.id = BuildProgram(name, defines, kUiVertex, kUiFragment, error);
        p.screen = glGetUniformLocation(p.id, "u_Screen");
        p.tex = glGetUniformLocation(p.id, "u_Tex");
        return p.id != 0;
    };
    if (!build(m_Shapes, "interface shapes", "#define UI_ICONS 0\n") ||
        !build(m_Icons, "interface icons", "#define UI_ICONS 1\n"))
        return false;
    glGenVertexArrays(1, &m_Vao);
    glGenBuffers(1, &m_Vbo);
    glBindVertexArray(m_Vao);
    // The buffer has to be bound before the attributes are set, because glVertexAttribPointer
    // records the buffer bound at that moment in the vertex array.
    glBindBuffer(GL_ARRAY_BUFFER, m_Vbo);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    const auto attrib = [&](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset)); // NOLINT: GL buffer offset
    };
    // Each attribute starts at the named field and reads on into its neighbours: attribute 3 takes
    // hw, hh, radius and kind. Reordering the fields of Vertex would break this without a compile
    // error.
    attrib(0, 2, offsetof(Vertex, x));
    attrib(1, 2, offsetof(Vertex, lx));
    attrib(2, 4, offsetof(Vertex, r));
    attrib(3, 4, offsetof(Vertex, hw));
    attrib(4, 2, offsetof(Vertex, icon));
    glBindVertexArray(0);
    return true;
}

// Takes `v` by value as a template: the shared fields stay, and each corner overwrites only the
// position and local coordinates.
void UiPass::Quad(float x0, float y0, float x1, float y1, Vertex v, float lx0, float ly0, float lx1,
                  float ly1, GLuint texture, bool icons) {
    const int first = static_cast<int>(m_Vertices.size());
    const auto corner = [&](float x, float y, float lx, float ly) {
        v.x = x;
        v.y = y;
        v.lx = lx;
        v.ly = ly;
        m_Vertices.push_back(v);
    };
    corner(x0, y0, lx0, ly0);
    corner(x1, y0, lx1, ly0);
    corner(x1, y1, lx1, ly1);
    corner(x0, y0, lx0, ly0);
    corner(x1, y1, lx1, ly1);
    corner(x0, y1, lx0, ly1);
    // Shapes sample nothing, so they join any run of their program; a text starts a new run on a
    // new texture.
    if (!m_Runs.empty() && m_Runs.back().icons == icons &&
        (texture == 0 || m_Runs.back().texture == 0 || m_Runs.back().texture == texture)) {
        // A run begun by shapes has texture 0 and adopts that of the first text to join. Shape,
        // text A, shape, text B thus becomes two runs, of 18 and 6 vertices.
        if (texture != 0)
            m_Runs.back().texture = texture;
        m_Runs.back().count += 6;
    } else {
        m_Runs.push_back({texture, icons, first, 6});
    }
}

void UiPass::AddShape(const UiDrawItem& item) {
    const Rect& r = item.rect;
    if (r.width <= 0.0f || r.height <= 0.0f)
        return;
    Vertex v{};
    v.r = item.color.r;
    v.g = item.color.g;
    v.b = item.color.b;
    v.a = item.color.a;
    v.hw = r.width * 0.5f;
    v.hh = r.height * 0.5f;
    v.radius = item.cornerRadius;
    v.kind = KindOf(item.shape);
    v.icon = item.shape == ImageShape::Icon ? static_cast<float>(IconId(item.icon)) : 0.0f;
    const float minSide = std::min(r.width, r.height);
    // Only opaque, reasonably large rounded shapes cast a shadow; a circle 20 pixels across gets
    // none.
    const bool shadowed = (item.shape == ImageShape::RoundedRect || item.shape == ImageShape::Circle) &&
                          item.color.a >= 0.95f && minSide >= 24.0f;
    v.shadow = shadowed ? 1.0f : 0.0f;
    // Room for anti-aliasing, and below the shape for its shadow.
    const float margin = shadowed ? std::clamp(minSide * 0.08f, 1.5f, 6.0f) * 2.5f + 1.0f : 1.0f;
    const float cx = r.x + v.hw;
    const float cy = r.y + v.hh;
    // The margin matches the shader, whose shadow is shifted down by an offset and fades out over
    // 1.5 times that offset, 2.5 in all. For a shorter side of 100 the offset is capped at 6, so
    // the margin is 6 * 2.5 + 1 = 16 pixels.
    const float x0 = r.x - margin, y0 = r.y - margin, x1 = r.x + r.width + margin,
                y1 = r.y + r.height + margin;
    Quad(x0, y0, x1, y1, v, x0 - cx, y0 - cy, x1 - cx, y1 - cy, 0, item.shape == ImageShape::Icon);
}

// Tries the text on one line first and wraps it only if it is too wide for its box. At size 20,
// text 180 wide in a box of 150 is wrapped, but in a box of 30, under two font sizes, it stays on
// one line and overflows.
void UiPass::AddText(const UiDrawItem& item, TextCache& text) {
    const int size = std::max(1, static_cast<int>(std::lround(item.fontSize)));
    const Rect& r = item.rect;
    const TextTexture* tex = text.Get(item.text, size, item.bold, 0, item.align);
    if (tex && r.width > 0.0f && static_cast<float>(tex->width) > r.width + 1.0f &&
        r.width >= static_cast<float>(size) * 2.0f)
        tex = text.Get(item.text, size, item.bold, static_cast<int>(r.width), item.align);
    if (!tex)
        return;
    const float tw = static_cast<float>(tex->width);
    const float th = static_cast<float>(tex->height);
    float x0 = r.x + (r.width - tw) * 0.5f;
    if (item.align == TextAlign::Left)
        x0 = r.x;
    else if (item.align == TextAlign::Right)
        x0 = r.x + r.width - tw;
    // Whole pixels keep glyphs sharp.
    x0 = std::round(x0);
    const float y0 = std::round(r.y + (r.height - th) * 0.5f);
    Vertex v{};
    v.r = item.color.r;
    v.g = item.color.g;
    v.b = item.color.b;
    v.a = item.color.a;
    v.kind = kText;
    // The vertical texture coordinate is flipped: y0 is the bottom edge on screen, while the
    // image's first row is its top.
    Quad(x0, y0, x0 + tw, y0 + th, v, 0.0f, 1.0f, 1.0f, 0.0f, tex->texture, false);
}

void UiPass::Draw(const std::vector<UiDrawItem>& items, int screenWidth, int screenHeight, TextCache& text,
                  GLuint whiteTexture) {
    m_Vertices.clear();
    m_Runs.clear();
    m_DrawCalls = 0;
    for (const UiDrawItem& item : items) {
        if (item.color.a <= 0.0f)
            continue;
        if (item.kind == UiDrawItem::Kind::Shape)
            AddShape(item);
        else
            AddText(item, text);
    }
    // The draw call count is already reset, so an empty interface reports zero.
    if (m_Vertices.empty())
        return;
    // Uniforms belong to a program, so both need the screen size, whichever runs follow.
    for (const Program* p : {&m_Shapes, &m_Icons}) {
        glUseProgram(p->id);
        glUniform2f(p->screen, static_cast<float>(screenWidth), static_cast<float>(screenHeight));
        glUniform1i(p->tex, 0);
    }
    glBindVertexArray(m_Vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_Vbo);
    // An unchanged interface is drawn from the buffer as it is.
    const bool same =
        m_Uploaded.size() == m_Vertices.size() &&
        std::memcmp(m_Uploaded.data(), m_Vertices.data(), m_Vertices.size() * sizeof(Vertex)) == 0;
    if (!same) {
        const auto bytes = static_cast<GLsizeiptr>(m_Vertices.size() * sizeof(Vertex));
        // Growing to twice the need spares later reallocations: 600 vertices in a buffer for 500
        // make room for 1200. The new storage is empty, so the full upload below must follow.
        if (m_Vertices.size() > m_Capacity) {
            m_Capacity = m_Vertices.size() * 2;
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_Capacity * sizeof(Vertex)), nullptr,
                         GL_DYNAMIC_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, m_Vertices.data());
        // This copy is what the next frame is compared with, so it must change whenever the buffer
        // does.
        m_Uploaded = m_Vertices;
        ++m_Uploads;
    }
    glActiveTexture(GL_TEXTURE0);
    // Program ids are not 0, so the first run binds its program.
    GLuint current = 0;
    for (const Run& run : m_Runs) {
        const GLuint program = run.icons ? m_Icons.id : m_Shapes.id;
        if (program != current) {
            glUseProgram(program);
            current = program;
        }
        // Runs made only of shapes or icons bind the white texture, so the sampler has a valid
        // texture even though they don't read it.
        glBindTexture(GL_TEXTURE_2D, run.texture ? run.texture : whiteTexture);
        glDrawArrays(GL_TRIANGLES, run.first, run.count);
        ++m_DrawCalls;
    }
    glBindVertexArray(0);
}

} // namespace Kelvo::Platform::Gl
