#include "presentation/SceneTemplates.h"

#include "framework/BaseBehaviour.h"
#include "generation/GamePlayGroup.h"
#include "platform/Platform.h"
#include "presentation/AnimalComponent.h"
#include "presentation/ArtMeshes.h"
#include "presentation/Indicator.h"
#include "presentation/Scenery.h"
#include "puzzle/LevelObject.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>

namespace Kelvo::SceneTemplates {

namespace {

// Half the sign board's height in its own units.
constexpr float kSignHalfHeight = 0.37f;
// How high over the board the sign stands.
constexpr float kSignHeight = 1.0f;

// Stands the move sign centred just above the board, below the interface's title strip at the top of
// the view, and above the tiles; where the board leaves too little room it shrinks the sign.
class SignPlacement final : public _BaseBehaviour {
public:
    void LateUpdate() override {
        const GamePlayGroup* gamePlay = GamePlay();
        const Camera* camera = gamePlay ? gamePlay->mainCamera.Get() : nullptr;
        const LevelObject* board = gamePlay ? gamePlay->curLevelObj.Get() : nullptr;
        if (!camera || !board || board->listGrid.empty())
            return;
        if (!m_HaveScale) {
            m_BaseScale = transform()->localScale().x;
            m_HaveScale = true;
        }
        float boardTop = -1e9f;
        for (const auto& tile : board->listGrid)
            if (tile)
                boardTop = std::max(boardTop, tile->transform()->position().z + 0.5f);
        const Vector3 eye = camera->transform()->position();
        // Up to the bottom of the interface's top bar.
        const Rect safe = gamePlay->ViewSafeArea();
        // Worked out on the ground plane; the sign stands kSignHeight above it, which the view's
        // height lean shows further up.
        const float roomTop = camera->ScreenToWorldPoint({0.0f, safe.y + safe.height, eye.y}).z;
        const float roomBottom = boardTop + 0.15f;
        const float fullHalf = kSignHalfHeight * m_BaseScale;
        const float half = std::clamp(0.5f * (roomTop - roomBottom), 0.6f * fullHalf, fullHalf);
        transform()->SetLocalScale(Vector3(m_BaseScale * half / fullHalf));
        const float z = std::max(roomBottom + half, std::min(roomTop - half, boardTop + 0.3f + half));
        transform()->SetPosition({eye.x, kSignHeight, z - camera->heightLean * kSignHeight});
    }

private:
    float m_BaseScale = 1.0f;
    bool m_HaveScale = false;
};

std::shared_ptr<Material> SignMaterial() {
    auto material = std::make_shared<Material>("Standard");
    material->name = "StepSign";
    material->SetColor("_Color", {1.0f, 1.0f, 1.0f, 1.0f});
    return material;
}

TextMesh* AddText(const char* name, Transform* parent, const Vector3& at, float size, std::string text) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(at);
    auto* label = go->AddComponent<TextMesh>();
    label->text = std::move(text);
    label->characterSize = size;
    label->color = Art::Palette::kSignText;
    label->sortingOrder = 11;
    return label;
}

// A wooden board with the moves left. The level turns the pulsing "Board" to the camera's
// orientation (x 90 degrees), so its face is counter-turned to lie flat under a top-down camera.
GameObject* BuildStepSign() {
    auto* root = GameObject::Create("StepSign");
    auto* sign = root->AddComponent<StepsIndicator>();
    auto* board = GameObject::Create("Board", root->transform());
    sign->animObject = board->transform();
    root->AddComponent<SignPlacement>();
    // Lifted above the tiles along the board's own back axis, which the turn points up.
    auto* face = GameObject::Create("Face", board->transform());
    face->transform()->SetLocalPosition({0.0f, 0.0f, -0.5f});
    face->transform()->SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
    auto* renderer = face->AddComponent<MeshRenderer>();
    renderer->mesh = Art::SignBoard(0.42f, 0.3f);
    renderer->SetSharedMaterial(SignMaterial());
    renderer->sortingOrder = 9;
    AddText("Label", face->transform(), {0.0f, 0.02f, 0.15f}, 0.12f, "MOVES");
    sign->counterText = AddText("Count", face->transform(), {0.0f, 0.02f, -0.06f}, 0.34f, "");
    return root;
}

GameObject* BuildGround() {
    static const std::shared_ptr<Mesh> mesh = Art::GroundMesh();
    auto* root = GameObject::Create("Ground");
    auto* renderer = root->AddComponent<MeshRenderer>();
    renderer->mesh = mesh;
    auto material = std::make_shared<Material>("Standard");
    material->name = "Ground";
    material->SetColor("_Color", {1.0f, 1.0f, 1.0f, 1.0f});
    renderer->SetSharedMaterial(std::move(material));
    renderer->sortingOrder = -10;
    return root;
}

} // namespace

void RegisterAll() {
    Resources::RegisterTemplate(kStepSign, BuildStepSign);
    Resources::RegisterTemplate(kGround, BuildGround);
    // A level looks its background up by its design's name: the scenes first, the plain ground for
    // any design they do not cover.
    Scenery::RegisterAll();
    BirdTemplate::Register();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Resources::Root() + "/levels", ec)) {
        if (entry.path().extension() != ".json")
            continue;
        std::string name = entry.path().stem().string();
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        for (const char* folder : {"levels_environments/", "levels_environments_original/"})
            if (!Resources::HasTemplate(folder + name))
                // One shared ground, not a copy per design: templates are kept for the whole run.
                Resources::RegisterTemplate(folder + name, [] { return Resources::LoadTemplate(kGround); });
    }
}

} // namespace Kelvo::SceneTemplates
