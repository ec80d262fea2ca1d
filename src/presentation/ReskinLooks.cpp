/*
 * Turns a table of colour sets into reskin configurations. Fill walks the table and, for each
 * entry still empty, tints copies of the shared pipe and plate materials and adds a recoloured
 * ground for each scenery theme. Each replacement is registered as a template under a path built
 * from the look's name, then loaded back so that the configuration can refer to its ReskinObject.
 */
#include "presentation/ReskinLooks.h"

#include "presentation/Scenery.h"
#include "puzzle/TileTemplates.h"

#include <string>

namespace Kelvo::ReskinLooks {

namespace {

struct Look {
    const char* name;
    Color camera;
    Color pipe;
    Color plate;
    Color ground;
};

// Row i fills list entry i, with the colours in the order camera, pipe, plate, ground. Keep
// exactly kCount rows: a missing one would still compile, with a null name from which Fill cannot
// build its string.
constexpr Look kLooks[kCount] = {
    {"Copper",
     {0.98f, 0.86f, 0.64f, 1},
     {1.0f, 0.62f, 0.42f, 1},
     {1.0f, 0.93f, 0.84f, 1},
     {1.0f, 0.9f, 0.72f, 1}},
    {"Mint", {0.7f, 0.92f, 0.85f, 1}, {0.55f, 1.0f, 0.8f, 1}, {0.88f, 1.0f, 0.94f, 1}, {0.8f, 1.0f, 0.9f, 1}},
    {"Royal",
     {0.55f, 0.5f, 0.8f, 1},
     {0.85f, 0.6f, 1.0f, 1},
     {0.94f, 0.9f, 1.0f, 1},
     {0.82f, 0.78f, 1.0f, 1}},
    {"Sunset",
     {0.95f, 0.6f, 0.5f, 1},
     {1.0f, 0.5f, 0.45f, 1},
     {1.0f, 0.88f, 0.82f, 1},
     {1.0f, 0.72f, 0.6f, 1}},
    {"Night",
     {0.12f, 0.14f, 0.25f, 1},
     {0.6f, 0.75f, 1.0f, 1},
     {0.72f, 0.76f, 0.9f, 1},
     {0.42f, 0.48f, 0.7f, 1}},
    {"Gold",
     {0.9f, 0.85f, 0.55f, 1},
     {1.0f, 0.85f, 0.3f, 1},
     {1.0f, 0.97f, 0.78f, 1},
     {0.96f, 0.9f, 0.55f, 1}},
};

// A hidden replacement object carrying a renderer with the given mesh and material.
ReskinObject* Replacement(const std::string& path, std::shared_ptr<Mesh> mesh,
                          std::shared_ptr<Material> material, std::shared_ptr<Mesh> originMesh,
                          std::shared_ptr<Material> originMaterial) {
    // The path alone decides: once it is registered, a later call gets the first template back and
    // its own arguments are dropped.
    if (!Resources::HasTemplate(path))
        Resources::RegisterTemplate(path, [=] {
            // The builder works on its own copies of the shared pointers, which keep meshes and
            // materials alive after Fill has returned.
            auto* go = GameObject::Create("Reskin");
            auto* r = go->AddComponent<MeshRenderer>();
            r->mesh = mesh;
            r->SetSharedMaterial(material);
            auto* reskin = go->AddComponent<ReskinObject>();
            reskin->originMesh = originMesh;
            reskin->originMaterial = originMaterial;
            return go;
        });
    GameObject* go = Resources::LoadTemplate(path);
    return go ? go->GetComponent<ReskinObject>() : nullptr;
}

std::shared_ptr<Material> Tinted(const std::shared_ptr<Material>& origin, const Color& tint,
                                 const char* name) {
    // Copies the material so that the shared one keeps its colour. The tint replaces _Color and is
    // not multiplied into it. The origin must not be null.
    auto m = std::make_shared<Material>(*origin);
    m->name = std::string(origin->name) + name;
    m->SetColor("_Color", tint);
    return m;
}

} // namespace

void Fill(std::vector<ReskinConfig>& listReskin) {
    if (listReskin.size() < static_cast<std::size_t>(kCount))
        listReskin.resize(kCount);
    const auto& pipe = TileTemplates::SharedPipeMaterial();
    const auto& plate = TileTemplates::SharedPlateMaterial();
    for (int i = 0; i < kCount; ++i) {
        ReskinConfig& config = listReskin[static_cast<std::size_t>(i)];
        if (!config.listReskinByMesh.empty() || !config.listReskinByMaterial.empty())
            continue;
        const Look& look = kLooks[i];
        const std::string base = "reskins/" + std::string(look.name) + "/";
        config.reskinCameraColor = look.camera;
        // The shared material itself goes in as the origin, because the configuration's lookups
        // are keyed by pointer and a copy would not match.
        if (auto* r = Replacement(base + "pipe", nullptr, Tinted(pipe, look.pipe, look.name), nullptr, pipe))
            config.listReskinByMaterial.emplace_back(r);
        if (auto* r =
                Replacement(base + "plate", nullptr, Tinted(plate, look.plate, look.name), nullptr, plate))
            config.listReskinByMaterial.emplace_back(r);
        for (int t = 0; t < Scenery::kThemeCount; ++t) {
            const auto theme = static_cast<Scenery::Theme>(t);
            const auto ground = Scenery::GroundMeshOf(theme);
            // The look's ground is the theme's own mesh under a tinting material: the shader multiplies
            // the vertex colours by it, so no tinted copy of every theme's mesh for every look is kept.
            auto material = std::make_shared<Material>("Standard");
            material->name = std::string("Ground") + look.name;
            material->SetColor("_Color", look.ground);
            // The ground is matched by mesh. GroundMeshOf hands out the same cached mesh that the
            // scenes use, so the pointers agree.
            if (auto* r = Replacement(base + "ground" + Scenery::ThemeName(theme), ground, material, ground,
                                      nullptr))
                config.listReskinByMesh.emplace_back(r);
        }
    }
}

} // namespace Kelvo::ReskinLooks
