/*
 * Runs the falling sheet of water at an open pipe end through two coroutines: one grows the sheet
 * in, the other sinks and hides it. Both read the end's water level once at their start, then
 * move, scale and fade the sheet frame by frame. They share the sheet's transform, vertexColors
 * and mesh, so starting one first stops whatever is running. Awake has to come earlier, because
 * without the mesh copy it makes a start is ignored and a stop hides the sheet at once.
 */
#include "presentation/Waterfall.h"

#include "puzzle/GameConfig.h"
#include "puzzle/ModuleConnector.h"

#include <algorithm>

namespace Kelvo {

void Waterfall::Awake() {
    if (!meshRenderer)
        return;
    Transform* t = meshRenderer->transform();
    initialPos = t->localPosition();
    initialScale = t->localScale();
    if (meshRenderer->mesh) {
        // The sheet gets its own copy of the mesh, because SetAlpha writes vertex colours into it
        // and a shared mesh would fade other users too.
        mesh = std::make_shared<Mesh>(*meshRenderer->mesh);
        meshRenderer->mesh = mesh;
    }
}

void Waterfall::StartWaterfall() {
    if (!meshRenderer || !mesh || !isActiveAndEnabled())
        return;
    StopAllCoroutines();
    StartCoroutine(IEFill());
}

void Waterfall::StopWaterfall() {
    // The drain needs a mesh to fade and an active object to run on; without them the sheet is
    // hidden immediately.
    if (!meshRenderer || !mesh || !isActiveAndEnabled())
        return StopWaterfallInstantly();
    StopAllCoroutines();
    StartCoroutine(IEDrain());
}

void Waterfall::StopWaterfallInstantly() {
    if (meshRenderer)
        meshRenderer->SetEnabled(false);
    if (particleSystem)
        particleSystem->SetActive(false);
    StopAllCoroutines();
}

void Waterfall::SetWaterMat(std::shared_ptr<Material> mat) {
    if (meshRenderer)
        meshRenderer->SetSharedMaterial(std::move(mat));
}

void Waterfall::SetColor(const Color& color) {
    // The colour goes into the shared material, so whatever else is drawn with that material
    // changes too.
    if (meshRenderer && meshRenderer->sharedMaterial())
        meshRenderer->sharedMaterial()->SetColor("_Color", color);
}

void Waterfall::ReturnToPool() {
    GameObject::Destroy(gameObject());
}

float Waterfall::EndLevel() const {
    Transform* parent = transform()->parent();
    const ModuleConnector* end = parent ? parent->gameObject()->GetComponent<ModuleConnector>() : nullptr;
    return end ? end->GetWaterLevel() : 0.0f;
}

void Waterfall::SetAlpha(float alpha) {
    // A full waterfall keeps writing the same alpha every frame; only a change needs a new upload.
    bool changed = mesh->colors.size() != vertexColors.size();
    for (Color& c : vertexColors) {
        changed = changed || c.a != alpha;
        c.a = alpha;
    }
    if (!changed)
        return;
    mesh->colors = vertexColors;
    mesh->MarkChanged();
}

Routine Waterfall::IEFill() {
    const StyleScriptableObject& style = Config()->style;
    const float full = style.yAtFullFilled;
    const float visible = style.yBecomeVisible;
    const float speed = style.speedIn;
    const float limit = full - visible;

    if (particleSystem)
        particleSystem->SetActive(true);
    const float level = EndLevel();
    Transform* sheet = meshRenderer->transform();
    // If full were 1.0 and visible 0.2, the limit would be 0.8: level 0.5 puts the start at 0.3,
    // and level 1 puts it at the limit already.
    Vector3 target(sheet->localPosition().x, level * full - visible, sheet->localPosition().z);
    // From a full end the sheet unrolls downwards; from a partly filled one it rises with the water.
    const bool unroll = level == 1.0f;
    const Vector3 fromScale =
        unroll ? Vector3(1.0f, 0.0f, level * full) : Vector3(level * full, 1.0f, level * full);
    const Vector3 toScale(1.015f, 1.0f, 1.0f);
    sheet->SetLocalScale(fromScale);
    meshRenderer->SetEnabled(true);
    vertexColors = mesh->colors;

    // The height never passes the limit. Once there and fully shown the routine ends: the final state
    // holds until the waterfall is stopped, and the streaming is the shader's.
    while (sheet->localPosition().y <= limit) {
        const float step = speed * 0.1f * Time::smoothDeltaTime();
        target.y = std::clamp(target.y + step, 0.0f, limit);
        sheet->SetLocalPosition(target);
        // When unrolling, the y scale itself stores the progress: it runs from 0 to 1, so each
        // frame reads back the last k and adds to it. A rising sheet derives k from its height,
        // which gives 1 at the limit.
        const float k = unroll ? std::clamp(sheet->localScale().y + step * 40.0f, 0.0f, 1.0f)
                               : sheet->localPosition().y / limit;
        sheet->SetLocalScale(fromScale + (toScale - fromScale) * k);
        SetAlpha(k);
        // An unrolling sheet is at the limit from its first frame, so testing the height alone
        // would end the routine before the sheet has opened.
        if (target.y >= limit && k >= 1.0f)
            break;
        co_await NextFrame();
    }
}

Routine Waterfall::IEDrain() {
    const StyleScriptableObject& style = Config()->style;
    const float full = style.yAtFullFilled;
    const float visible = style.yBecomeVisible;
    const float speed = style.speedIn;
    const float limit = full - visible;

    if (particleSystem)
        particleSystem->SetActive(false);
    // The splash goes off at once, but the sheet stays drawn until it has sunk to the visible
    // height.
    meshRenderer->SetEnabled(true);
    const float level = EndLevel();
    Transform* sheet = meshRenderer->transform();
    Vector3 target(sheet->localPosition().x, level * full - visible, sheet->localPosition().z);
    const Vector3 fromScale = initialScale;
    const Vector3 toScale(level, 1.0f, level);
    vertexColors = mesh->colors;

    while (sheet->localPosition().y > visible) {
        target.y -= speed * 0.1f * Time::smoothDeltaTime();
        sheet->SetLocalPosition(target);
        const float k = sheet->localPosition().y / limit;
        sheet->SetLocalScale(fromScale + (toScale - fromScale) * k);
        SetAlpha(k);
        co_await NextFrame();
    }
    meshRenderer->SetEnabled(false);
}

} // namespace Kelvo
