#pragma once
// An alternative look of the scene: replacement meshes and materials, and the camera colours.
#include "framework/BaseBehaviour.h"
#include "platform/Platform.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Kelvo {

// A replacement template: its own mesh and renderer materials, and what it replaces.
class ReskinObject : public _BaseBehaviour {
public:
    std::shared_ptr<Mesh> originMesh;
    std::shared_ptr<Material> originMaterial;
};

class ReskinConfig {
public:
    Color originCameraColor{0.53f, 0.81f, 0.92f, 1.0f};
    Color reskinCameraColor{0.98f, 0.86f, 0.64f, 1.0f};
    std::shared_ptr<Material> backgroundMaterial;
    std::vector<Ref<ReskinObject>> listReskinByMesh;
    std::vector<Ref<ReskinObject>> listReskinByMaterial;
    bool isUseNewBackground = true;
    // Template path of the background shared by every level, empty when there is none.
    std::string commonBackground;

    ReskinObject* GetReskinObjectByMesh(const Mesh* mesh) const;
    ReskinObject* GetReskinObjectByMaterial(const Material* material) const;

private:
    void BuildMaps() const;
    mutable bool m_Built = false;
    mutable std::map<const Mesh*, Ref<ReskinObject>> m_DictReskinMesh;
    mutable std::map<const Material*, Ref<ReskinObject>> m_DictReskinMaterial;
};

} // namespace Kelvo
