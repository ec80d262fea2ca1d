/*
 * Lays out the canvases, turns them into a flat draw list and finds what a press lands on. Walk
 * does the layout from the top down, handing each parent's rect and group state to its children;
 * drawing and hit testing both run on it, so they agree on rects and order. ScreenRectOf and
 * GroupsAbove instead climb from a single object, for callers that hold just one rect or button. A
 * press goes from HitTest up the parents to the nearest Button, whose Press runs the listeners.
 */
#include "platform/engine/Canvas.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Render.h"
#include "platform/engine/World.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace Kelvo::Platform {

namespace {

// The search includes the object itself; pass its parent to ask for a canvas around it.
Canvas* OwningCanvas(const Transform* t) {
    for (; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>())
            return c;
    return nullptr;
}

// Alpha and gates of the canvas groups from the canvas down to an object.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // Alphas multiply and gates combine with "and", so an inner group cannot reopen what an outer
    // one closed: 0.5 inside 0.5 shows at 0.25. A disabled group changes nothing.
    GroupState With(const GameObject& go) const {
        GroupState s = *this;
        if (auto* g = go.GetComponent<CanvasGroup>(); g && g->enabled()) {
            s.alpha *= g->alpha;
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
        }
        return s;
    }
};

// Climbs to the nearest canvas, then applies the groups from the top down. The canvas is added
// before the loop stops, so a group on the canvas object itself counts.
GroupState GroupsAbove(const Transform* t) {
    std::vector<const GameObject*> chain;
    for (; t; t = t->parent()) {
        chain.push_back(t->gameObject());
        if (t->gameObject()->GetComponent<Canvas>())
            break;
    }
    GroupState s;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        s = s.With(**it);
    return s;
}

Rect ScreenSize() {
    return {0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

float CanvasScale(const Canvas* canvas) {
    auto* scaler = canvas ? canvas->GetComponent<CanvasScaler>() : nullptr;
    return scaler ? scaler->ScaleFactor(static_cast<float>(Screen::width()),
                                        static_cast<float>(Screen::height()))
                  : 1.0f;
}

// The object's rect inside its parent's. A canvas, or a plain object inside one, covers its parent.
Rect LayoutIn(const Transform* t, const Rect& p, float s) {
    auto* rt = t->gameObject()->GetComponent<RectTransform>();
    // A canvas covers the whole screen even when it is nested, whatever rect its parent has.
    if (!rt || t->gameObject()->GetComponent<Canvas>())
        return t->gameObject()->GetComponent<Canvas>() ? ScreenSize() : p;
    const float minX = p.x + rt->anchorMin.x * p.width;
    const float maxX = p.x + rt->anchorMax.x * p.width;
    const float minY = p.y + rt->anchorMin.y * p.height;
    const float maxY = p.y + rt->anchorMax.y * p.height;
    // sizeDelta is added to the span between the anchors: it is the full size when both anchors
    // meet, and a margin when they stretch. In a parent 800 wide at x 0 with scale 2, anchors and
    // pivot at 0.5, sizeDelta 100 and position 10 give a width of 200 around 420, so the rect
    // starts at 320.
    const float w = (maxX - minX) + rt->sizeDelta.x * s;
    const float h = (maxY - minY) + rt->sizeDelta.y * s;
    const float refX = minX + (maxX - minX) * rt->pivot.x + rt->anchoredPosition.x * s;
    const float refY = minY + (maxY - minY) * rt->pivot.y + rt->anchoredPosition.y * s;
    // The pivot point stays put while the size changes around it. Children feel this scale only
    // through the rect they are anchored in.
    const Vector3 scale = t->localScale();
    const float sw = w * scale.x;
    const float sh = h * scale.y;
    return {refX - rt->pivot.x * sw, refY - rt->pivot.y * sh, sw, sh};
}

Rect ScreenRectOf(const Transform* t, float scale) {
    const Transform* parent = t->parent();
    const bool root = !parent || t->gameObject()->GetComponent<Canvas>();
    return LayoutIn(t, root ? ScreenSize() : ScreenRectOf(parent, scale), scale);
}

// Walks a canvas top-down, each object laid out once inside its parent's rect.
template <class Visit>
void Walk(Transform* t, const Rect& parentRect, const GroupState& parentGroups, float scale, Visit& visit) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy())
        return;
    const GroupState groups = parentGroups.With(*go);
    const Rect rect = LayoutIn(t, parentRect, scale);
    // A visitor that returns false cuts off everything below this object, not just the object.
    if (!visit(*go, rect, groups))
        return;
    for (Transform* child : t->children())
        Walk(child, rect, groups, scale, visit);
}

void Collect(Transform* root, float scale, std::vector<UiDrawItem>& out) {
    auto visit = [&](GameObject& go, const Rect& rect, const GroupState& groups) {
        if (groups.alpha <= 0.0f)
            return false; // nothing below a fully transparent group shows
        // The image is added before the text, so a label on the same object lies over its
        // background; children follow and lie over both.
        if (auto* image = go.GetComponent<Image>(); image && image->enabled() && image->color.a > 0.0f) {
            UiDrawItem item;
            item.kind = UiDrawItem::Kind::Shape;
            item.rect = rect;
            item.color = image->color;
            item.color.a *= groups.alpha;
            item.shape = image->shape;
            item.cornerRadius = image->cornerRadius * scale;
            item.icon = image->icon;
            out.push_back(std::move(item));
        }
        if (auto* text = go.GetComponent<Text>(); text && text->enabled() && !text->text.empty()) {
            UiDrawItem item;
            item.kind = UiDrawItem::Kind::Text;
            item.rect = rect;
            item.color = text->color;
            item.color.a *= groups.alpha;
            item.text = text->text;
            // Uses the object's own vertical scale; the scale of its parents does not enter the
            // font size.
            item.fontSize = text->fontSize * scale * go.transform()->localScale().y;
            item.align = text->alignment;
            item.bold = text->bold;
            out.push_back(std::move(item));
        }
        return true;
    };
    Walk(root, ScreenSize(), GroupState{}, scale, visit);
}

std::vector<Canvas*> SortedCanvases(World& world) {
    std::vector<Canvas*> canvases;
    // Nested canvases are left out because the walk of the outer one already reaches them; listing
    // them too would draw them twice. Their own sortingOrder therefore has no effect.
    for (Canvas* c : world.FindObjectsOfTypeCached<Canvas>())
        if (c->enabled() && !OwningCanvas(c->transform()->parent()))
            canvases.push_back(c);
    // Stable, so canvases with equal order keep the order they were found in instead of swapping
    // places.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return canvases;
}

} // namespace

void RectTransform::Stretch() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    anchoredPosition = {0.0f, 0.0f};
    sizeDelta = {0.0f, 0.0f};
}

void RectTransform::Place(Vector2 anchor, Vector2 position, Vector2 size) {
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

Rect RectTransform::ScreenRect() const {
    return ScreenRectOf(transform(), ScaleFactor());
}

float RectTransform::ScaleFactor() const {
    return CanvasScale(OwningCanvas(transform()));
}

float CanvasScaler::ScaleFactor(float screenWidth, float screenHeight) const {
    // A size of zero or less has no usable logarithm, so nothing is scaled.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenWidth <= 0.0f ||
        screenHeight <= 0.0f)
        return 1.0f;
    // Blend in log space, so matching half-way treats growth and shrinkage alike.
    const float lw = std::log2(screenWidth / referenceResolution.x);
    const float lh = std::log2(screenHeight / referenceResolution.y);
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // A 1440 by 1280 screen against a 720 by 1280 reference gives lw = 1 and lh = 0; a match of
    // 0.5 then yields 2^0.5, about 1.41.
    return std::exp2(lw + (lh - lw) * m);
}

void ButtonClickedEvent::Invoke() const {
    // A listener may rewire the button; run over a copy.
    const auto listeners = m_Listeners;
    for (const auto& fn : listeners) {
        // Guarded one by one, so a listener that throws a standard exception is logged and the
        // rest still run.
        try {
            fn();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("button listener failed: ") + e.what());
        }
    }
}

bool Button::IsInteractable() const {
    // The button's own flags are tested first, which saves the climb through the parents when they
    // already say no.
    if (!interactable || !isActiveAndEnabled())
        return false;
    const GroupState groups = GroupsAbove(transform());
    return groups.interactable && groups.blocksRaycasts && groups.alpha > 0.0f;
}

void Button::Press() {
    if (!IsInteractable())
        return;
    onClick.Invoke();
}

std::vector<UiDrawItem> BuildUiDrawList(World& world) {
    std::vector<UiDrawItem> items;
    for (Canvas* canvas : SortedCanvases(world)) {
        Collect(canvas->transform(), CanvasScale(canvas), items);
    }
    return items;
}

Graphic* CanvasUiLayer::HitTest(World& world, Vector2 screenPoint) {
    // Drawing order, so the last graphic under the point is the topmost.
    Graphic* top = nullptr;
    for (Canvas* canvas : SortedCanvases(world)) {
        auto visit = [&](GameObject& go, const Rect& rect, const GroupState& groups) {
            if (!groups.blocksRaycasts || groups.alpha <= 0.0f)
                return false;
            // Children are visited even when the point misses this rect, since a child may reach
            // outside its parent. The graphic's own alpha is not tested, so a fully transparent
            // one with raycastTarget set still takes presses.
            if (rect.Contains(screenPoint))
                for (Graphic* g : go.GetComponents<Graphic>())
                    if (g->enabled() && g->raycastTarget)
                        top = g;
            return true;
        };
        Walk(canvas->transform(), ScreenSize(), GroupState{}, CanvasScale(canvas), visit);
    }
    return top;
}

bool CanvasUiLayer::IsPointerOverUi(Vector2 screenPoint) const {
    Engine* engine = Engine::Current();
    return engine && HitTest(engine->world(), screenPoint) != nullptr;
}

// The result says whether the interface took the press, not whether a listener ran. A press on a
// disabled button or a plain graphic is taken too, so it does not fall through to the scene
// behind.
bool CanvasUiLayer::HandlePress(Vector2 screenPoint) {
    Engine* engine = Engine::Current();
    if (!engine)
        return false;
    Graphic* hit = HitTest(engine->world(), screenPoint);
    if (!hit)
        return false;
    for (Transform* t = hit->transform(); t; t = t->parent()) {
        if (auto* button = t->gameObject()->GetComponent<Button>()) {
            button->Press();
            // Returns at once, because the listeners may have changed or destroyed the hierarchy
            // this loop climbs.
            return true;
        }
        if (t->gameObject()->GetComponent<Canvas>())
            break;
    }
    return true;
}

} // namespace Kelvo::Platform
