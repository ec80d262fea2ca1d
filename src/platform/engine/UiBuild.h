#pragma once
// One-call set-up of interface objects for screens built in code: a placed or stretched rect, and an
// image or a text on it. Used by the game's screens and by the platform's own overlays alike.
#include "platform/engine/Canvas.h"
#include "platform/engine/GameObject.h"

#include <string>

namespace Kelvo::Platform {

inline GameObject* Node(const char* name, GameObject* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
    auto* go = GameObject::Create(name, parent ? parent->transform() : nullptr);
    go->AddComponent<RectTransform>()->Place(anchor, pos, size);
    return go;
}

inline GameObject* Stretched(const char* name, GameObject* parent) {
    auto* go = GameObject::Create(name, parent->transform());
    go->AddComponent<RectTransform>()->Stretch();
    return go;
}

inline Image* AddImage(GameObject* go, Color color, ImageShape shape = ImageShape::Rect, float radius = 16.0f,
                       const char* icon = "") {
    auto* image = go->AddComponent<Image>();
    image->color = color;
    image->shape = shape;
    image->cornerRadius = radius;
    image->icon = icon;
    return image;
}

inline Text* AddText(GameObject* go, const std::string& text, float size, Color color, bool bold = true) {
    auto* t = go->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->bold = bold;
    return t;
}

} // namespace Kelvo::Platform
