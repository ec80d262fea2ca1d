#pragma once
// Interface toolkit: canvases with a scaler, rect transforms with anchors, images, texts, buttons
// and canvas groups. Layout and hit testing live here so the null and the windowed back ends share
// them; a back end only draws the draw list.
#include "platform/engine/GameObject.h"
#include "platform/engine/Ui.h"

#include <functional>
#include <string>
#include <vector>

namespace Kelvo::Platform {

// Screen pixels, y up from the bottom-left corner.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

// Anchors and pivot are fractions of the parent rect; positions and sizes are in reference pixels
// (multiplied by the canvas scale).
class RectTransform final : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0.0f};
    Vector2 sizeDelta{100.0f, 100.0f};

    // Fills the parent.
    void Stretch();
    void SetAnchors(Vector2 min, Vector2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Placed at one anchor point of the parent with a fixed size.
    void Place(Vector2 anchor, Vector2 position, Vector2 size);

    // The rect on screen, the object's local scale applied about the pivot.
    Rect ScreenRect() const;
    // The canvas scale factor this rect is laid out with.
    float ScaleFactor() const;
};

class Canvas final : public Component {
public:
    int sortingOrder = 0;
};

// Scales reference pixels to the screen, blending between matching width (0) and height (1).
class CanvasScaler final : public Component {
public:
    Vector2 referenceResolution{720.0f, 1280.0f};
    float matchWidthOrHeight = 0.5f;
    float ScaleFactor(float screenWidth, float screenHeight) const;
};

// Fades and gates everything below it.
class CanvasGroup final : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

class Graphic : public Component {
public:
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget = true;
};

enum class ImageShape { Rect, RoundedRect, Circle, Icon };

// A filled shape, or a named icon drawn by the back end ("restart", "undo", "hint", "next",
// "retry", "plus", "ad", "lock", "star", "check", "close").
class Image final : public Graphic {
public:
    ImageShape shape = ImageShape::Rect;
    float cornerRadius = 16.0f; // reference pixels, for RoundedRect
    std::string icon;
};

enum class TextAlign { Left, Center, Right };

class Text final : public Graphic {
public:
    Text() { raycastTarget = false; }
    std::string text;
    float fontSize = 36.0f; // reference pixels
    TextAlign alignment = TextAlign::Center;
    bool bold = false;
};

// Click listeners, run in the order they were added.
class ButtonClickedEvent {
public:
    void AddListener(std::function<void()> fn) { m_Listeners.push_back(std::move(fn)); }
    void RemoveAllListeners() { m_Listeners.clear(); }
    void Invoke() const;
    std::size_t listenerCount() const { return m_Listeners.size(); }

private:
    std::vector<std::function<void()>> m_Listeners;
};

class Button final : public Component {
public:
    bool interactable = true;
    ButtonClickedEvent onClick;
    // Whether a press on this button would be taken now (active, interactable, groups allow it).
    bool IsInteractable() const;
    // A press from the input layer: runs the listeners when the button takes presses.
    void Press();
};

struct UiDrawItem {
    enum class Kind { Shape, Text };
    Kind kind = Kind::Shape;
    Rect rect;
    Color color{1.0f, 1.0f, 1.0f, 1.0f}; // with the canvas groups' alpha applied
    ImageShape shape = ImageShape::Rect;
    float cornerRadius = 0.0f; // pixels
    std::string icon;
    std::string text;
    float fontSize = 0.0f; // pixels
    TextAlign align = TextAlign::Center;
    bool bold = false;
};

// Everything the interface draws this frame, back to front: canvases by sorting order, then each in
// hierarchy order. Only active graphics with some alpha.
std::vector<UiDrawItem> BuildUiDrawList(World& world);

// The interface layer over the scene's canvases: presses over raycast targets stay in the interface;
// a press on a button (or a graphic inside one) clicks it.
class CanvasUiLayer final : public IUiLayer {
public:
    bool IsPointerOverUi(Vector2 screenPoint) const override;
    bool HandlePress(Vector2 screenPoint) override;
    // The topmost raycast target under the point, if any.
    static Graphic* HitTest(World& world, Vector2 screenPoint);
};

} // namespace Kelvo::Platform
