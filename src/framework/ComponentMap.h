#pragma once
// Components keyed by an object id, recycled through a pool instead of being made anew, with the id
// list cached between changes.
#include "framework/Interfaces.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Kelvo {

template <class TComponent> class ComponentPool {
public:
    // A free component, or a new one when none is free.
    std::unique_ptr<TComponent> Get() {
        if (m_Pool.empty())
            return std::make_unique<TComponent>();
        std::unique_ptr<TComponent> c = std::move(m_Pool.back());
        m_Pool.pop_back();
        return c;
    }
    void Free(std::unique_ptr<TComponent> component) { m_Pool.push_back(std::move(component)); }
    std::size_t FreeCount() const { return m_Pool.size(); }

private:
    std::vector<std::unique_ptr<TComponent>> m_Pool; // a stack: last freed, first reused
};

template <class TComponent> class ComponentMap : public IComponentMap {
public:
    TComponent& AddNew(int objID) {
        ThrowIfContained(objID);
        return Add(objID, m_Pool.Get());
    }

    // std::invalid_argument when objID is already in the map.
    TComponent& Add(int objID, std::unique_ptr<TComponent> component) {
        ThrowIfContained(objID);
        TComponent& c = *component;
        m_Map.emplace(objID, std::move(component));
        MarkChanged();
        return c;
    }

    // std::out_of_range when objID is not in the map.
    TComponent& Get(int objID) const { return *m_Map.at(objID); }
    bool IsContain(int objID) const override { return m_Map.contains(objID); }

    void Remove(int objID) override {
        const auto it = m_Map.find(objID);
        if (it == m_Map.end())
            return;
        m_Pool.Free(std::move(it->second));
        m_Map.erase(it);
        MarkChanged();
    }

    void RemoveAll() override {
        for (int id : GetListObjID())
            m_Pool.Free(std::move(m_Map.at(id)));
        m_Map.clear();
        MarkChanged();
    }

    // Rebuilt only after a change.
    const std::vector<int>& GetArrayObjID() override {
        if (m_IsArrayChanged) {
            std::vector<int> ids;
            ids.reserve(m_Map.size());
            for (const auto& entry : m_Map)
                ids.push_back(entry.first);
            m_ArrayObjID = std::move(ids);
            m_IsArrayChanged = false;
        }
        return m_ArrayObjID;
    }

    // Refilled in place only after a change.
    const std::vector<int>& GetListObjID() {
        if (m_IsListChanged) {
            m_ListObjID.clear();
            for (const auto& entry : m_Map)
                m_ListObjID.push_back(entry.first);
            m_IsListChanged = false;
        }
        return m_ListObjID;
    }

    const ComponentPool<TComponent>& pool() const { return m_Pool; }

private:
    void ThrowIfContained(int objID) const {
        if (m_Map.contains(objID))
            throw std::invalid_argument("An item with the same key has already been added: " +
                                        std::to_string(objID));
    }
    void MarkChanged() {
        m_IsArrayChanged = true;
        m_IsListChanged = true;
    }

    std::map<int, std::unique_ptr<TComponent>> m_Map;
    std::vector<int> m_ArrayObjID;
    std::vector<int> m_ListObjID;
    bool m_IsArrayChanged = true;
    bool m_IsListChanged = true;
    ComponentPool<TComponent> m_Pool;
};

} // namespace Kelvo
