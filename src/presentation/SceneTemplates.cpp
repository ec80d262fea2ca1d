#include "presentation/SceneTemplates.h"

#include "platform/Platform.h"
#include "presentation/Indicator.h"

namespace Kelvo::SceneTemplates {

namespace {
// A small board standing on a post: the count is drawn on the board.
GameObject* BuildStepSign() {
    auto* root = GameObject::Create("StepSign");
    auto* sign = root->AddComponent<StepsIndicator>();
    auto* anim = GameObject::Create("Board", root->transform());
    anim->transform()->SetLocalPosition({0.0f, 0.6f, 0.0f});
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "StepSignBoard";
    mesh->vertices = {{-0.4f, 0.0f, -0.25f}, {0.4f, 0.0f, -0.25f}, {0.4f, 0.0f, 0.25f}, {-0.4f, 0.0f, 0.25f}};
    mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh->triangles = {0, 2, 1, 0, 3, 2};
    auto* renderer = anim->AddComponent<MeshRenderer>();
    renderer->mesh = mesh;
    auto material = std::make_shared<Material>("Standard");
    material->name = "StepSign";
    material->SetColor("_Color", {0.96f, 0.84f, 0.55f, 1.0f});
    renderer->SetSharedMaterial(material);
    sign->animObject = anim->transform();
    return root;
}
} // namespace

void RegisterAll() {
    Resources::RegisterTemplate(kStepSign, BuildStepSign);
}

} // namespace Kelvo::SceneTemplates
