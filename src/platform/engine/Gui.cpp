/*
 * Gives tools the running engine's drawing back end, and implements the back end that records
 * drawing instead of showing it. Drawing calls append items to the current list; EndFrame
 * publishes that list, and Find reads only the published one, so a test sees a frame once it has
 * ended. Queued presses and typing are used up by the Button and TextField calls that match the
 * front of their queue.
 */
#include "platform/engine/Gui.h"

#include "platform/engine/Engine.h"

#include <algorithm>

namespace Kelvo::Platform {

IGuiBackend& Gui::Backend() {
    // Immediate-mode drawing is made again every frame and reacts to the pointer while it shows.
    Engine& engine = Engine::Require();
    engine.RequestFrame();
    return engine.gui();
}

void NullGuiBackend::BeginFrame() {
    m_Current.clear();
    m_Origins.clear();
    m_PressedThisFrame = false;
}

void NullGuiBackend::EndFrame() {
    m_Last = std::move(m_Current);
    // A moved-from vector has unspecified contents, so it is emptied explicitly.
    m_Current.clear();
    // Typing for a field that was not drawn waits for a frame that draws it; a press likewise.
}

Rect NullGuiBackend::Place(const Rect& rect) const {
    Rect r = rect;
    // Only the innermost origin is added: BeginScrollView stored it in screen pixels with the
    // outer views already folded in.
    if (!m_Origins.empty()) {
        r.x += m_Origins.back().x;
        r.y += m_Origins.back().y;
    }
    return r;
}

void NullGuiBackend::DrawRect(const Rect& rect, Color color) {
    GuiItem item;
    item.kind = GuiItem::Kind::Rect;
    item.rect = Place(rect);
    item.color = color;
    m_Current.push_back(item);
}

void NullGuiBackend::Label(const Rect& rect, const std::string& text, GuiStyle style, float fontSize) {
    m_Current.push_back({GuiItem::Kind::Label, Place(rect), text, {}, style, fontSize, {}, {}});
}

// Only the front press is compared, so presses play in queue order. With A then B queued, a frame
// that draws B before A presses A, and B waits for a later frame.
bool NullGuiBackend::Button(const Rect& rect, const std::string& text, GuiStyle style, float fontSize) {
    m_Current.push_back({GuiItem::Kind::Button, Place(rect), text, {}, style, fontSize, {}, {}});
    // One press per frame, as a finger gives.
    if (m_PressedThisFrame || m_Presses.empty() || m_Presses.front() != text)
        return false;
    m_Presses.pop_front();
    m_PressedThisFrame = true;
    return true;
}

bool NullGuiBackend::TextField(const Rect& rect, const std::string& id, std::string& text, float fontSize,
                               bool masked) {
    bool changed = false;
    if (!m_Typing.empty() && m_Typing.front().first == id) {
        // Compared before the overwrite: typing what the field already holds is used up but
        // reports no change.
        changed = text != m_Typing.front().second;
        text = m_Typing.front().second;
        m_Typing.pop_front();
    }
    m_Current.push_back({GuiItem::Kind::TextField,
                         Place(rect),
                         masked ? std::string(text.size(), '*') : text,
                         id,
                         GuiStyle::InputField,
                         fontSize,
                         {},
                         {}});
    return changed;
}

void NullGuiBackend::BeginScrollView(const Rect& view, Vector2& scroll, const Rect& content) {
    const Rect placed = Place(view);
    // The inner max keeps the upper bound at 0 when the content is smaller than the view, since
    // clamp needs ordered bounds. Content 500 high in a view of 200 scrolls from 0 to 300.
    scroll.x = std::clamp(scroll.x, 0.0f, std::max(0.0f, content.width - view.width));
    scroll.y = std::clamp(scroll.y, 0.0f, std::max(0.0f, content.height - view.height));
    GuiItem item;
    item.kind = GuiItem::Kind::ScrollView;
    item.rect = placed;
    item.content = content;
    m_Current.push_back(item);
    // For a view placed at y 100 with content.y 0 and scroll.y 30 the origin is 70, so an item at
    // y 50 is recorded at 120.
    m_Origins.push_back({placed.x + content.x - scroll.x, placed.y + content.y - scroll.y});
}

void NullGuiBackend::EndScrollView() {
    if (!m_Origins.empty())
        m_Origins.pop_back();
}

Vector2 NullGuiBackend::CalcTextSize(const std::string& text, float fontSize) const {
    // Counts bytes, not characters: ten ASCII letters at size 20 measure 100 by 20.
    return {0.5f * fontSize * static_cast<float>(text.size()), fontSize};
}

const GuiItem* NullGuiBackend::Find(GuiItem::Kind kind, const std::string& text) const {
    // The first match in drawing order wins. The pointer leads into m_Last, so it must not be kept
    // past the next EndFrame.
    for (const GuiItem& item : m_Last)
        if (item.kind == kind && item.text == text)
            return &item;
    return nullptr;
}

} // namespace Kelvo::Platform
