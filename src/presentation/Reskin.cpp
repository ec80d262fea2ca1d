/*
 * Finds the replacement for a mesh or material by its address, using maps filled from the two
 * lists on the first lookup.
 */
#include "presentation/Reskin.h"

namespace Kelvo {

void ReskinConfig::BuildMaps() const {
    if (m_Built)
        return;
    // Set once and not reset here, so list entries added after the first lookup are not found.
    m_Built = true;
    for (const auto& r : listReskinByMesh)
        if (r && r->originMesh)
            m_DictReskinMesh.emplace(r->originMesh.get(), r);
    for (const auto& r : listReskinByMaterial)
        if (r && r->originMaterial)
            m_DictReskinMaterial.emplace(r->originMaterial.get(), r);
}

ReskinObject* ReskinConfig::GetReskinObjectByMesh(const Mesh* mesh) const {
    if (!mesh)
        return nullptr;
    BuildMaps();
    auto it = m_DictReskinMesh.find(mesh);
    return it == m_DictReskinMesh.end() ? nullptr : it->second.Get();
}

ReskinObject* ReskinConfig::GetReskinObjectByMaterial(const Material* material) const {
    if (!material)
        return nullptr;
    BuildMaps();
    auto it = m_DictReskinMaterial.find(material);
    return it == m_DictReskinMaterial.end() ? nullptr : it->second.Get();
}

} // namespace Kelvo
