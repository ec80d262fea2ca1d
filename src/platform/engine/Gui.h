#pragma once
// Immediate-mode drawing seam for tools drawn over the game (the testers' panel). Components draw in
// OnGUI, once per frame after the late update; the engine opens and closes the frame around it and
// draws the result over the world and the interface. Rects are screen pixels from the top-left;
// inside a scroll view they are relative to its content. Game code sees only this interface: the
// window draws it with Dear ImGui, the null back end records it so tests can read and press it. It
// never decides what the tools do, and never touches the game's own interface.
#include "platform/engine/Canvas.h"

#include <deque>
#include <string>
#include <vector>

namespace Kelvo::Platform {

// How an item looks: buttons, drop-down heads, the picked option of a list (cyan text), text
// fields, labels (white text), and buttons that take presses without being drawn.
enum class GuiStyle { Button, Dropdown, SelectedOption, InputField, Label, Invisible };

class IGuiBackend {
public:
    virtual ~IGuiBackend() = default;
    virtual void BeginFrame() {}
    virtual void EndFrame() {}
    // Puts the frame's drawing on screen, after the world and the interface.
    virtual void Draw() {}

    virtual void DrawRect(const Rect& rect, Color color) = 0;
    virtual void Label(const Rect& rect, const std::string& text, GuiStyle style, float fontSize) = 0;
    // True in the frame the button is pressed (released over it).
    virtual bool Button(const Rect& rect, const std::string& text, GuiStyle style, float fontSize) = 0;
    // Edits text in place; true when it changed this frame. `id` names the field across frames; a
    // masked field shows dots instead of its text.
    virtual bool TextField(const Rect& rect, const std::string& id, std::string& text, float fontSize,
                           bool masked = false) = 0;
    // A clipped view of `content`, scrolled by `scroll` (pixels; the back end updates it on drags
    // and the wheel). Items up to EndScrollView are placed relative to the content.
    virtual void BeginScrollView(const Rect& view, Vector2& scroll, const Rect& content) = 0;
    virtual void EndScrollView() = 0;
    virtual Vector2 CalcTextSize(const std::string& text, float fontSize) const = 0;
};

// What the null back end saw drawn in one frame.
struct GuiItem {
    enum class Kind { Rect, Label, Button, TextField, ScrollView };
    Kind kind = Kind::Rect;
    Rect rect;        // screen pixels: scroll views already applied
    std::string text; // label, button text, or field text (a masked field's as dots)
    std::string id;   // text fields
    GuiStyle style = GuiStyle::Label;
    float fontSize = 0.0f;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    Rect content; // scroll views: the content rect
};

// Draws nothing. Remembers the last frame's items, and plays presses and typing that tests queue:
// a queued press makes the next button with that text report a press; typed text replaces the
// named field's text in the next frame.
class NullGuiBackend final : public IGuiBackend {
public:
    void BeginFrame() override;
    void EndFrame() override;
    void DrawRect(const Rect& rect, Color color) override;
    void Label(const Rect& rect, const std::string& text, GuiStyle style, float fontSize) override;
    bool Button(const Rect& rect, const std::string& text, GuiStyle style, float fontSize) override;
    bool TextField(const Rect& rect, const std::string& id, std::string& text, float fontSize,
                   bool masked = false) override;
    void BeginScrollView(const Rect& view, Vector2& scroll, const Rect& content) override;
    void EndScrollView() override;
    // About half the font size per character, one font size high.
    Vector2 CalcTextSize(const std::string& text, float fontSize) const override;

    void QueuePress(std::string buttonText) { m_Presses.push_back(std::move(buttonText)); }
    void QueueTyping(std::string fieldId, std::string text) {
        m_Typing.push_back({std::move(fieldId), std::move(text)});
    }
    // Items of the last finished frame, in drawing order.
    const std::vector<GuiItem>& items() const { return m_Last; }
    const GuiItem* Find(GuiItem::Kind kind, const std::string& text) const;
    bool HasButton(const std::string& text) const { return Find(GuiItem::Kind::Button, text) != nullptr; }
    // Presses and typing queued but not played yet.
    bool idle() const { return m_Presses.empty() && m_Typing.empty(); }

private:
    Rect Place(const Rect& rect) const;
    std::vector<GuiItem> m_Current;
    std::vector<GuiItem> m_Last;
    std::vector<Vector2> m_Origins;
    std::deque<std::string> m_Presses;
    std::deque<std::pair<std::string, std::string>> m_Typing;
    bool m_PressedThisFrame = false;
};

// Shortcuts to the running engine's back end, for OnGUI.
namespace Gui {
IGuiBackend& Backend();
inline void DrawRect(const Rect& r, Color c) {
    Backend().DrawRect(r, c);
}
inline void Label(const Rect& r, const std::string& t, GuiStyle s, float f) {
    Backend().Label(r, t, s, f);
}
inline bool Button(const Rect& r, const std::string& t, GuiStyle s, float f) {
    return Backend().Button(r, t, s, f);
}
inline bool TextField(const Rect& r, const std::string& id, std::string& t, float f, bool masked = false) {
    return Backend().TextField(r, id, t, f, masked);
}
inline void BeginScrollView(const Rect& v, Vector2& s, const Rect& c) {
    Backend().BeginScrollView(v, s, c);
}
inline void EndScrollView() {
    Backend().EndScrollView();
}
inline Vector2 CalcTextSize(const std::string& t, float f) {
    return Backend().CalcTextSize(t, f);
}
} // namespace Gui

} // namespace Kelvo::Platform
