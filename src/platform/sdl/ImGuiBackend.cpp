#include "platform/sdl/ImGuiBackend.h"

#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Render.h"
#include "platform/engine/Time.h"
#include "platform/sdl/GlInternal.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

namespace Kelvo::Platform {
namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The smallest size rasterised. Smaller text uses this font scaled down: a request for 5 gets the
// 8-pixel font at 0.625.
constexpr int kMinFontPixels = 8;

// ImGui counts y from the top while clip space points up, so y is flipped here: on an 800 by 600
// screen, (400, 150) becomes (0, 0.5).
const char* const kVertex = R"(
layout(location = 0) in vec2 a_Position;
layout(location = 1) in vec2 a_Uv;
layout(location = 2) in vec4 a_Color;
uniform vec2 u_Screen;
out vec2 v_Uv;
out vec4 v_Color;
void main() {
    v_Uv = a_Uv;
    v_Color = a_Color;
    gl_Position = vec4(a_Position.x / u_Screen.x * 2.0 - 1.0, 1.0 - a_Position.y / u_Screen.y * 2.0, 0.0, 1.0);
}
)";

// Plain shapes go through the same texture lookup as text: ImGui points their coordinates at a
// white pixel in the font atlas, which leaves the vertex colour unchanged.
const char* const kFragment = R"(
#ifdef GL_ES
precision mediump float;
#endif
in vec2 v_Uv;
in vec4 v_Color;
uniform sampler2D u_Tex;
out vec4 o_Color;
void main() {
    o_Color = v_Color * texture(u_Tex, v_Uv);
}
)";

ImVec4 ToImVec4(Color c) {
    return {c.r, c.g, c.b, c.a};
}

// Used in two places that must agree: the constructor stores each KeyCode's number in KeyMap, and
// FeedInput sets KeysDown at that same number. A key added here must have a KeyCode value that
// lies within KeysDown.
constexpr std::pair<KeyCode, ImGuiKey> kKeys[] = {
    {KeyCode::Tab, ImGuiKey_Tab},
    {KeyCode::LeftArrow, ImGuiKey_LeftArrow},
    {KeyCode::RightArrow, ImGuiKey_RightArrow},
    {KeyCode::UpArrow, ImGuiKey_UpArrow},
    {KeyCode::DownArrow, ImGuiKey_DownArrow},
    {KeyCode::Home, ImGuiKey_Home},
    {KeyCode::End, ImGuiKey_End},
    {KeyCode::Delete, ImGuiKey_Delete},
    {KeyCode::Backspace, ImGuiKey_Backspace},
    {KeyCode::Space, ImGuiKey_Space},
    {KeyCode::Return, ImGuiKey_Enter},
    {KeyCode::Escape, ImGuiKey_Escape},
};

} // namespace

struct ImGuiGuiBackend::Impl {
    std::shared_ptr<void> contextOwner;
    ImGuiContext* context = nullptr;
    // Set once the GL program and buffers exist. When false, frames, input and layout still run,
    // but nothing is uploaded or drawn.
    bool ok = false;
    std::string error;
    // True between a BeginFrame that really opened a frame and its EndFrame. The widget calls test
    // it, because ImGui must not be given widgets outside a frame.
    bool inFrame = false;

    // Fonts by pixel size; sizes asked for during a frame are added before the next one.
    std::map<int, ImFont*> fonts;
    // A set, so many requests for one size in a frame cost a single rebuild.
    std::set<int> wanted;
    // Until anything asks for a size (the panel has not shown), only the built-in font, so that a run
    // that never opens the panel reads and rasterises no font file.
    ImFont* standIn = nullptr;
    // Keeps the warning about the missing font file to one per back end, although the atlas may be
    // rebuilt many times.
    bool fontFileMissing = false;

    // Zero means not created, which is how the destructor knows what to delete after a failed
    // set-up.
    GLuint program = 0;
    GLint screenLoc = -1;
    GLint texLoc = -1;
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ebo = 0;
    GLuint fontTexture = 0;
    int lastVertices = 0;

    struct Scroll {
        ImVec2 origin; // screen position of the content's (0, 0)
        Vector2* scroll = nullptr;
    };
    // Open scroll views, innermost last. Nested views work because each new origin is computed
    // from the one before it.
    std::vector<Scroll> scrolls;
    // The scroll each view was last given, to tell the caller's changes from the view's own.
    std::map<ImGuiID, Vector2> lastScroll;

    ImVec2 Origin() const { return scrolls.empty() ? ImVec2(0.0f, 0.0f) : scrolls.back().origin; }
    // Converts a rectangle from content coordinates to a screen position. With the content's
    // origin at (20, 70), a rectangle at (5, 40) lands at (25, 110).
    ImVec2 Place(const Rect& r) const {
        const ImVec2 o = Origin();
        return {o.x + r.x, o.y + r.y};
    }

    // Rounds to whole pixels so that near-equal sizes share a font: 13.6 and 14.2 both give 14,
    // and 3 gives 8.
    static int PixelsOf(float fontSize) {
        return std::max(kMinFontPixels, static_cast<int>(std::lround(fontSize)));
    }

    // Looks up the font for a size and, when it is not there, books it for the next BuildFonts.
    // The result is null until the first BuildFonts has run, so callers must cope with that.
    ImFont* Font(float fontSize) {
        const int px = PixelsOf(fontSize);
        auto it = fonts.find(px);
        if (it != fonts.end())
            return it->second;
        wanted.insert(px);
        // Until it is built, the nearest size stands in (scaled).
        ImFont* best = standIn;
        int bestDiff = 1 << 30;
        // The map runs from small to large and only a strictly closer size replaces the best one,
        // so a tie goes to the smaller: for 14 with 12 and 16 built, 12 is used.
        for (const auto& [size, font] : fonts)
            if (std::abs(size - px) < bestDiff) {
                bestDiff = std::abs(size - px);
                best = font;
            }
        return best;
    }

    // Pushes the font for this size; a stand-in is scaled to it.
    void PushFont(float fontSize) {
        ImFont* font = Font(fontSize);
        ImGui::PushFont(font);
        const float built = font ? font->FontSize : ImGui::GetFontSize();
        ImGui::SetWindowFontScale(built > 0.0f ? fontSize / built : 1.0f);
    }
    void PopFont() {
        ImGui::SetWindowFontScale(1.0f);
        ImGui::PopFont();
    }

    // Must run before ImGui::NewFrame, since the atlas is locked during a frame. The early return
    // keeps ordinary frames free of font work; the very first call goes on even with nothing
    // requested, because NewFrame needs a built atlas.
    void BuildFonts() {
        if (wanted.empty() && (!fonts.empty() || standIn))
            return;
        ImGuiIO& io = ImGui::GetIO();
        // Clearing the atlas drops its existing fonts too, so they are rebuilt along with the new
        // ones: with 14 and 18 built and 24 wanted, all three are made.
        std::set<int> sizes = wanted;
        for (const auto& [size, font] : fonts)
            sizes.insert(size);
        wanted.clear();
        io.Fonts->Clear();
        fonts.clear();
        standIn = nullptr;
        std::error_code ec;
        // With no sizes requested the disk is not touched. The error_code overload does not throw;
        // a failed check counts as a missing file.
        const bool haveFile = !sizes.empty() && std::filesystem::exists(kFontPath, ec);
        if (sizes.empty())
            standIn = io.Fonts->AddFontDefault();
        else if (!haveFile && !fontFileMissing) {
            fontFileMissing = true;
            Debug::LogWarning(std::string("Tester panel: no ") + kFontPath +
                              " (install fonts-dejavu-core); using the built-in font");
        }
        for (int px : sizes) {
            ImFontConfig config;
            config.SizePixels = static_cast<float>(px);
            config.OversampleH = 2;
            // The built-in font has no size argument and takes its size from config.SizePixels.
            ImFont* font = haveFile ? io.Fonts->AddFontFromFileTTF(kFontPath, static_cast<float>(px), &config)
                                    : io.Fonts->AddFontDefault(&config);
            fonts[px] = font;
        }
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        // Also builds the atlas, so it is needed even when there is no GL program to draw with.
        // The pixels belong to the atlas and are not freed here.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        if (ok) {
            if (!fontTexture)
                glGenTextures(1, &fontTexture);
            glBindTexture(GL_TEXTURE_2D, fontTexture);
            // The texture has no mipmaps, and GL's default minifying filter expects them; without
            // this line the texture would be incomplete and sample as black.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            glBindTexture(GL_TEXTURE_2D, 0);
        }
        // ImGui copies this id into its draw commands, and Render casts it back to the GL texture
        // name.
        io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(fontTexture)));
    }

    void FeedInput() {
        ImGuiIO& io = ImGui::GetIO();
        const float h = static_cast<float>(Screen::height());
        io.DisplaySize = {static_cast<float>(Screen::width()), h};
        // ImGui requires a time step above zero, so a frame that measured no time counts as one
        // millisecond.
        io.DeltaTime = std::max(Time::unscaledDeltaTime(), 1.0f / 1000.0f);
        // One pointer: the first touch (mouse or finger). With nothing touching, the pointer leaves
        // the screen, so a finger's last spot does not stay hovered.
        const auto& touches = Input::touches();
        if (!touches.empty()) {
            const Touch& t = touches.front();
            // Touch positions count y from the bottom and ImGui from the top: at a height of 600,
            // y = 150 becomes 450.
            io.MousePos = {t.position.x, h - t.position.y};
            // An ended touch still sets the position but with the button up, so the release is
            // seen over the widget under the finger and can count as a click there.
            io.MouseDown[0] = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
        } else {
            io.MousePos = {-FLT_MAX, -FLT_MAX};
            io.MouseDown[0] = false;
        }
        io.MouseWheel = Input::mouseWheel();
        for (const auto& [key, imKey] : kKeys)
            io.KeysDown[static_cast<int>(key)] = Input::GetKey(key);
        io.KeyCtrl = Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);
        io.KeyShift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
        if (!Input::inputString().empty())
            io.AddInputCharactersUTF8(Input::inputString().c_str());
    }

    // The vertex array remembers the attribute layout and the index buffer, so Render can restore
    // both with one bind. If the program does not build, `error` holds the reason and `ok` stays
    // false.
    void SetUpGl() {
        program = Gl::BuildProgram("tester panel", "", kVertex, kFragment, error);
        if (!program)
            return;
        screenLoc = glGetUniformLocation(program, "u_Screen");
        texLoc = glGetUniformLocation(program, "u_Tex");
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ebo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
        const auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(ImDrawVert, pos))); // NOLINT: GL offset
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(ImDrawVert, uv))); // NOLINT: GL offset
        glEnableVertexAttribArray(2);
        // Colours are four bytes per vertex; GL_TRUE scales them so that 255 reaches the shader as
        // 1.0.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(ImDrawVert, col))); // NOLINT: GL offset
        glBindVertexArray(0);
        ok = true;
    }

    // Sets the GL state it relies on itself, since whatever was drawn before may have left other
    // settings. The vertex count is recorded even when nothing can be drawn.
    void Render(ImDrawData* data) {
        lastVertices = data ? data->TotalVtxCount : 0;
        if (!ok || !data || data->CmdListsCount == 0)
            return;
        const int width = Screen::width(), height = Screen::height();
        glViewport(0, 0, width, height);
        glEnable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        // Colour blends by source alpha, while the alpha channel adds up coverage: 0.5 over 0.5
        // leaves 0.75, where the colour factors would leave 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_SCISSOR_TEST);
        glUseProgram(program);
        glUniform2f(screenLoc, static_cast<float>(width), static_cast<float>(height));
        glUniform1i(texLoc, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(vao);
        // The array buffer binding is not part of the vertex array state, so the upload below
        // needs it bound here.
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
        const GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
        for (int n = 0; n < data->CmdListsCount; ++n) {
            const ImDrawList* list = data->CmdLists[n];
            // Each list has its own vertices with indices counted from its own start, so both
            // buffers are refilled before that list's commands are drawn.
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size) * sizeof(ImDrawVert),
                         list->VtxBuffer.Data, GL_STREAM_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(list->IdxBuffer.Size) * sizeof(ImDrawIdx),
                         list->IdxBuffer.Data, GL_STREAM_DRAW);
            for (int c = 0; c < list->CmdBuffer.Size; ++c) {
                const ImDrawCmd& cmd = list->CmdBuffer[c];
                if (cmd.UserCallback)
                    continue;
                const ImVec4 clip = cmd.ClipRect;
                // An empty clip rectangle shows nothing, and a negative width or height would be a
                // GL error in glScissor.
                if (clip.z <= clip.x || clip.w <= clip.y)
                    continue;
                // Scissor boxes are measured from the bottom: at a height of 600, a clip from y =
                // 100 to 250 starts at 350 and is 150 high.
                glScissor(static_cast<GLint>(clip.x), static_cast<GLint>(static_cast<float>(height) - clip.w),
                          static_cast<GLsizei>(clip.z - clip.x), static_cast<GLsizei>(clip.w - clip.y));
                glBindTexture(GL_TEXTURE_2D,
                              static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(cmd.GetTexID())));
                // The offset is in bytes: with 2-byte indices, an IdxOffset of 300 is byte 600.
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), indexType,
                               reinterpret_cast<const void*>(cmd.IdxOffset * sizeof(ImDrawIdx))); // NOLINT
            }
        }
        // Left on, the last clip rectangle would also cut later clears and drawing.
        glDisable(GL_SCISSOR_TEST);
        glBindVertexArray(0);
        glUseProgram(0);
    }
};

// Needs a current GL context. A failed GL set-up is logged and kept in error(), and the object
// stays usable without drawing.
ImGuiGuiBackend::ImGuiGuiBackend(std::shared_ptr<void> contextOwner) : m(std::make_unique<Impl>()) {
    m->contextOwner = std::move(contextOwner);
    // Read before CreateContext, which makes the new context current when there was none. A
    // context that was already current is put back at the end.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    m->context = ImGui::CreateContext();
    ImGui::SetCurrentContext(m->context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // nothing written next to the game
    io.LogFilename = nullptr;
    io.ConfigInputTextCursorBlink = true;
    for (const auto& [key, imKey] : kKeys)
        io.KeyMap[imKey] = static_cast<int>(key);
    ImGuiStyle& style = ImGui::GetStyle();
    // Without padding or borders, the rectangles given by callers match screen pixels exactly and
    // scroll content starts at the view's edge.
    style.WindowPadding = {0.0f, 0.0f};
    style.WindowBorderSize = 0.0f;
    style.ChildBorderSize = 0.0f;
    style.FrameRounding = 4.0f;
    style.ScrollbarSize = 10.0f;
    style.Colors[ImGuiCol_Button] = {0.22f, 0.25f, 0.30f, 0.95f};
    style.Colors[ImGuiCol_ButtonHovered] = {0.30f, 0.36f, 0.44f, 1.0f};
    style.Colors[ImGuiCol_ButtonActive] = {0.16f, 0.46f, 0.70f, 1.0f};
    style.Colors[ImGuiCol_FrameBg] = {0.95f, 0.95f, 0.95f, 1.0f};
    style.Colors[ImGuiCol_FrameBgHovered] = {1.0f, 1.0f, 1.0f, 1.0f};
    style.Colors[ImGuiCol_FrameBgActive] = {1.0f, 1.0f, 1.0f, 1.0f};
    style.Colors[ImGuiCol_ChildBg] = {0.0f, 0.0f, 0.0f, 0.0f};
    style.Colors[ImGuiCol_WindowBg] = {0.0f, 0.0f, 0.0f, 0.0f};
    m->SetUpGl();
    if (!m->ok)
        Debug::LogError("Tester panel: " + m->error);
    ImGui::SetCurrentContext(previous ? previous : m->context);
}

ImGuiGuiBackend::~ImGuiGuiBackend() {
    if (m->fontTexture)
        glDeleteTextures(1, &m->fontTexture);
    if (m->vbo)
        glDeleteBuffers(1, &m->vbo);
    if (m->ebo)
        glDeleteBuffers(1, &m->ebo);
    if (m->vao)
        glDeleteVertexArrays(1, &m->vao);
    if (m->program)
        glDeleteProgram(m->program);
    ImGui::DestroyContext(m->context);
    // Held in a local so that the GL context outlives both the deletions above and Impl itself; it
    // is released when the destructor returns.
    auto owner = std::move(m->contextOwner);
    m.reset();
}

bool ImGuiGuiBackend::ok() const {
    return m->ok;
}

const std::string& ImGuiGuiBackend::error() const {
    return m->error;
}

int ImGuiGuiBackend::lastVertexCount() const {
    return m->lastVertices;
}

void ImGuiGuiBackend::BeginFrame() {
    ImGui::SetCurrentContext(m->context);
    // With no screen area no frame is opened. inFrame stays false, so the widget calls and
    // EndFrame that follow do nothing.
    if (Screen::width() <= 0 || Screen::height() <= 0)
        return;
    m->BuildFonts();
    m->FeedInput();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos({0.0f, 0.0f});
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    ImGui::Begin("##overlay", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoScrollWithMouse |
                     ImGuiWindowFlags_NoNav);
    m->scrolls.clear();
    m->inFrame = true;
}

void ImGuiGuiBackend::EndFrame() {
    if (!m->inFrame)
        return;
    // Closes views the caller left open, since ImGui needs each BeginChild matched before End.
    // inFrame must still be true here, or EndScrollView would return at once and the loop would
    // not end.
    while (!m->scrolls.empty())
        EndScrollView();
    ImGui::End();
    // Only builds the draw data; no GL call happens until Draw.
    ImGui::Render();
    m->inFrame = false;
}

void ImGuiGuiBackend::Draw() {
    ImGui::SetCurrentContext(m->context);
    // The draw data is null before the first finished frame, which Impl::Render accepts.
    m->Render(ImGui::GetDrawData());
}

void ImGuiGuiBackend::DrawRect(const Rect& rect, Color color) {
    if (!m->inFrame)
        return;
    const ImVec2 p = m->Place(rect);
    // Added to the current window's list, so inside a scroll view the rectangle is clipped to that
    // view.
    ImGui::GetWindowDrawList()->AddRectFilled(p, {p.x + rect.width, p.y + rect.height},
                                              ImGui::ColorConvertFloat4ToU32(ToImVec4(color)));
}

void ImGuiGuiBackend::Label(const Rect& rect, const std::string& text, GuiStyle style, float fontSize) {
    if (!m->inFrame)
        return;
    m->PushFont(fontSize);
    const ImVec2 p = m->Place(rect);
    const float textH = ImGui::GetTextLineHeight();
    // Centres the line vertically: 16-pixel text in a 40-pixel rectangle starts 12 pixels down.
    // Text taller than the rectangle starts at its top.
    ImGui::SetCursorScreenPos({p.x, p.y + std::max(0.0f, (rect.height - textH) * 0.5f)});
    const ImVec4 color =
        style == GuiStyle::SelectedOption ? ImVec4(0.0f, 1.0f, 1.0f, 1.0f) : ImVec4(1, 1, 1, 1);
    ImGui::PushStyleColor(ImGuiCol_Text, color);
    ImGui::TextUnformatted(text.c_str());
    ImGui::PopStyleColor();
    m->PopFont();
}

bool ImGuiGuiBackend::Button(const Rect& rect, const std::string& text, GuiStyle style, float fontSize) {
    if (!m->inFrame)
        return false;
    const ImVec2 p = m->Place(rect);
    ImGui::SetCursorScreenPos(p);
    // The id is the text and the place within the content, which scrolling does not change.
    ImGui::PushID(text.c_str());
    // Coordinates lose their fraction here, so two buttons with the same text must lie at least a
    // whole pixel apart to be told apart reliably.
    ImGui::PushID(static_cast<int>(rect.x));
    ImGui::PushID(static_cast<int>(rect.y));
    // A press is dropped below when the pointer strayed more than 8 pixels (64 squared) from where
    // it went down. The furthest distance counts, so dragging back to the start does not turn it
    // into a press again.
    bool pressed = false;
    // InvisibleButton does not accept a zero size, and Button would read zero as "fit the text".
    const ImVec2 size{std::max(1.0f, rect.width), std::max(1.0f, rect.height)};
    if (style == GuiStyle::Invisible) {
        pressed = ImGui::InvisibleButton("##b", size);
    } else {
        m->PushFont(fontSize);
        // Counts the pushes so that the pop matches: SelectedOption pushes two colours, Dropdown
        // one, other visible styles none.
        int colors = 0;
        if (style == GuiStyle::SelectedOption) {
            ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.0f, 1.0f, 1.0f, 1.0f));
            ++colors;
        }
        if (style == GuiStyle::Dropdown || style == GuiStyle::SelectedOption) {
            ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.12f, 0.14f, 0.18f, 0.95f));
            ++colors;
        }
        pressed = ImGui::Button((text + "##b").c_str(), size);
        ImGui::PopStyleColor(colors);
        m->PopFont();
    }
    ImGui::PopID();
    ImGui::PopID();
    ImGui::PopID();
    // A finger that dragged the list is scrolling, not pressing.
    if (pressed && ImGui::GetIO().MouseDragMaxDistanceSqr[0] > 64.0f)
        pressed = false;
    return pressed;
}

bool ImGuiGuiBackend::TextField(const Rect& rect, const std::string& id, std::string& text, float fontSize,
                                bool masked) {
    if (!m->inFrame)
        return false;
    m->PushFont(fontSize);
    const ImVec2 p = m->Place(rect);
    ImGui::SetCursorScreenPos(p);
    const float textH = ImGui::GetTextLineHeight();
    // ImGui makes a field as high as its text plus twice this padding: for 16-pixel text in a
    // 40-pixel rectangle, 12 + 16 + 12 fills it.
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                        ImVec2(6.0f, std::max(0.0f, (rect.height - textH) * 0.5f)));
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.05f, 0.05f, 0.05f, 1.0f));
    ImGui::SetNextItemWidth(rect.width);
    // Edits the caller's string in place and returns true in frames where it changed. Masking
    // affects the display alone. The id must be unique within the surrounding view.
    const bool changed = ImGui::InputText(("##" + id).c_str(), &text,
                                          masked ? ImGuiInputTextFlags_Password : ImGuiInputTextFlags_None);
    ImGui::PopStyleColor();
    ImGui::PopStyleVar();
    m->PopFont();
    return changed;
}

// Opens a clipped child window and makes later rectangles relative to its scrolled content, until
// the matching EndScrollView. The view is identified by its position, so one that moves starts
// again from the caller's scroll.
void ImGuiGuiBackend::BeginScrollView(const Rect& view, Vector2& scroll, const Rect& content) {
    if (!m->inFrame)
        return;
    const ImVec2 p = m->Place(view);
    ImGui::SetCursorScreenPos(p);
    ImGui::PushID(static_cast<int>(view.x));
    ImGui::PushID(static_cast<int>(view.y));
    const ImGuiID id = ImGui::GetID("##scroll");
    ImGui::BeginChild(id, {view.width, view.height}, false, ImGuiWindowFlags_NoNav);
    // The caller's scroll wins when the caller changed it; otherwise the view's own (wheel, drag).
    auto last = m->lastScroll.find(id);
    if (last == m->lastScroll.end() || last->second != scroll) {
        // ImGui applies a new scroll position when the window next begins, so the values read back
        // below are still those this frame is laid out with.
        ImGui::SetScrollX(scroll.x);
        ImGui::SetScrollY(scroll.y);
    }
    // A finger scrolls the list by dragging it.
    if (ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem) &&
        ImGui::IsMouseDragging(ImGuiMouseButton_Left, 8.0f)) {
        // The content follows the finger: at scroll 100, moving down by 10 gives 90.
        ImGui::SetScrollY(ImGui::GetScrollY() - ImGui::GetIO().MouseDelta.y);
    }
    // Writes the view's position back to the caller and remembers it. If the caller passes the
    // same value next time, wheel and drag stay in charge; a different value is taken as a request
    // to scroll.
    scroll = {ImGui::GetScrollX(), ImGui::GetScrollY()};
    m->lastScroll[id] = scroll;
    const ImVec2 windowPos = ImGui::GetWindowPos();
    // With the view at y = 100 and scrolled by 30, content row 0 lies at screen y = 70.
    const ImVec2 origin{windowPos.x - scroll.x + content.x, windowPos.y - scroll.y + content.y};
    // The content's extent, so the view knows how far it scrolls.
    ImGui::SetCursorScreenPos(origin);
    // Content 900 high in a view of 300 can scroll by 600.
    ImGui::Dummy({std::max(1.0f, content.width), std::max(1.0f, content.height)});
    m->scrolls.push_back({origin, &scroll});
}

void ImGuiGuiBackend::EndScrollView() {
    if (!m->inFrame || m->scrolls.empty())
        return;
    m->scrolls.pop_back();
    // The ids were pushed in the parent window, so the child must end before they are popped.
    ImGui::EndChild();
    ImGui::PopID();
    ImGui::PopID();
}

// Works outside a frame too. Measuring also books the size for the next font build, so text
// measured first can be drawn sharp later.
Vector2 ImGuiGuiBackend::CalcTextSize(const std::string& text, float fontSize) const {
    ImGui::SetCurrentContext(m->context);
    const ImFont* font = m->Font(fontSize);
    // Before any font exists the width is estimated at half the font size per byte: four letters
    // at 20 give 40 by 20.
    if (!font)
        return {0.5f * fontSize * static_cast<float>(text.size()), fontSize};
    const ImVec2 size = font->CalcTextSizeA(fontSize, FLT_MAX, 0.0f, text.c_str());
    return {size.x, size.y};
}

} // namespace Kelvo::Platform
