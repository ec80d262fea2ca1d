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

Canvas* OwningCanvas(const Transform* t) {
    for (; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>())
            return c;
    return nullptr;
}

// Alpha and gates of every canvas group from the object up to its canvas.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState GroupsAbove(const Transform* t) {
    GroupState s;
    for (; t; t = t->parent()) {
        if (auto* g = t->gameObject()->GetComponent<CanvasGroup>(); g && g->enabled()) {
            s.alpha *= g->alpha;
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
        }
        if (t->gameObject()->GetComponent<Canvas>())
            break;
    }
    return s;
}

Rect ScreenRectOf(const Transform* t);

Rect ParentRect(const Transform* t) {
    const Transform* parent = t->parent();
    if (!parent || t->gameObject()->GetComponent<Canvas>())
        return {0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    return ScreenRectOf(parent);
}

Rect ScreenRectOf(const Transform* t) {
    auto* rt = t->gameObject()->GetComponent<RectTransform>();
    if (!rt || t->gameObject()->GetComponent<Canvas>()) {
        // A canvas, or a plain object inside one, covers its parent.
        return ParentRect(t);
    }
    const Rect p = ParentRect(t);
    const float s = rt->ScaleFactor();
    const float minX = p.x + rt->anchorMin.x * p.width;
    const float maxX = p.x + rt->anchorMax.x * p.width;
    const float minY = p.y + rt->anchorMin.y * p.height;
    const float maxY = p.y + rt->anchorMax.y * p.height;
    const float w = (maxX - minX) + rt->sizeDelta.x * s;
    const float h = (maxY - minY) + rt->sizeDelta.y * s;
    const float refX = minX + (maxX - minX) * rt->pivot.x + rt->anchoredPosition.x * s;
    const float refY = minY + (maxY - minY) * rt->pivot.y + rt->anchoredPosition.y * s;
    const Vector3 scale = t->localScale();
    const float sw = w * scale.x;
    const float sh = h * scale.y;
    return {refX - rt->pivot.x * sw, refY - rt->pivot.y * sh, sw, sh};
}

void Collect(Transform* t, float scale, std::vector<UiDrawItem>& out) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy())
        return;
    const GroupState groups = GroupsAbove(t);
    if (groups.alpha > 0.0f) {
        if (auto* image = go->GetComponent<Image>(); image && image->enabled() && image->color.a > 0.0f) {
            UiDrawItem item;
            item.kind = UiDrawItem::Kind::Shape;
            item.rect = ScreenRectOf(t);
            item.color = image->color;
            item.color.a *= groups.alpha;
            item.shape = image->shape;
            item.cornerRadius = image->cornerRadius * scale;
            item.icon = image->icon;
            out.push_back(std::move(item));
        }
        if (auto* text = go->GetComponent<Text>(); text && text->enabled() && !text->text.empty()) {
            UiDrawItem item;
            item.kind = UiDrawItem::Kind::Text;
            item.rect = ScreenRectOf(t);
            item.color = text->color;
            item.color.a *= groups.alpha;
            item.text = text->text;
            item.fontSize = text->fontSize * scale * t->localScale().y;
            item.align = text->alignment;
            item.bold = text->bold;
            out.push_back(std::move(item));
        }
    } else {
        return; // nothing below a fully transparent group shows
    }
    for (Transform* child : t->children())
        Collect(child, scale, out);
}

// Graphics in drawing order, so the last hit is the topmost.
void CollectTargets(Transform* t, std::vector<Graphic*>& out) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy())
        return;
    for (Graphic* g : go->GetComponents<Graphic>())
        if (g->enabled() && g->raycastTarget)
            out.push_back(g);
    for (Transform* child : t->children())
        CollectTargets(child, out);
}

std::vector<Canvas*> SortedCanvases(World& world) {
    std::vector<Canvas*> canvases;
    for (Canvas* c : world.FindObjectsOfType<Canvas>())
        if (c->enabled() && !OwningCanvas(c->transform()->parent()))
            canvases.push_back(c);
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
    return ScreenRectOf(transform());
}

float RectTransform::ScaleFactor() const {
    Canvas* canvas = OwningCanvas(transform());
    if (!canvas)
        return 1.0f;
    auto* scaler = canvas->GetComponent<CanvasScaler>();
    return scaler ? scaler->ScaleFactor(static_cast<float>(Screen::width()),
                                        static_cast<float>(Screen::height()))
                  : 1.0f;
}

float CanvasScaler::ScaleFactor(float screenWidth, float screenHeight) const {
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenWidth <= 0.0f ||
        screenHeight <= 0.0f)
        return 1.0f;
    // Blend in log space, so matching half-way treats growth and shrinkage alike.
    const float lw = std::log2(screenWidth / referenceResolution.x);
    const float lh = std::log2(screenHeight / referenceResolution.y);
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(lw + (lh - lw) * m);
}

void ButtonClickedEvent::Invoke() const {
    // A listener may rewire the button; run over a copy.
    const auto listeners = m_Listeners;
    for (const auto& fn : listeners) {
        try {
            fn();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("button listener failed: ") + e.what());
        }
    }
}

bool Button::IsInteractable() const {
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
        if (!canvas->gameObject()->activeInHierarchy())
            continue;
        auto* scaler = canvas->GetComponent<CanvasScaler>();
        const float scale = scaler ? scaler->ScaleFactor(static_cast<float>(Screen::width()),
                                                         static_cast<float>(Screen::height()))
                                   : 1.0f;
        Collect(canvas->transform(), scale, items);
    }
    return items;
}

Graphic* CanvasUiLayer::HitTest(World& world, Vector2 screenPoint) {
    std::vector<Graphic*> targets;
    for (Canvas* canvas : SortedCanvases(world))
        CollectTargets(canvas->transform(), targets);
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        Graphic* g = *it;
        const GroupState groups = GroupsAbove(g->transform());
        if (!groups.blocksRaycasts || groups.alpha <= 0.0f)
            continue;
        if (ScreenRectOf(g->transform()).Contains(screenPoint))
            return g;
    }
    return nullptr;
}

bool CanvasUiLayer::IsPointerOverUi(Vector2 screenPoint) const {
    Engine* engine = Engine::Current();
    return engine && HitTest(engine->world(), screenPoint) != nullptr;
}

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
            return true;
        }
        if (t->gameObject()->GetComponent<Canvas>())
            break;
    }
    return true;
}

} // namespace Kelvo::Platform
