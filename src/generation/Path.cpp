/*
 * Keeps a finished tile path in order and by position, and tests where a second path crosses a
 * first. SetPath fills listTile and dictTile together, and Find and GetListTileConnect read them.
 * The prePathTile links belong to the vertices, not to the path, so resetting a vertex with
 * SetNormal also changes what GetListTileConnect returns.
 */
#include "generation/Path.h"

#include <algorithm>

namespace Kelvo {

void TileIndex::Reset(Platform::Vector2Int min, Platform::Vector2Int max) {
    m_Min = min;
    // Both corners are inside, hence the + 1; Clear's max of -1 gives a width of 0, so Find
    // rejects each position.
    m_Width = std::max(0, max.x - min.x + 1);
    m_Height = std::max(0, max.y - min.y + 1);
    m_Cells.assign(static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height), nullptr);
    m_Count = 0;
}

void TileIndex::Set(Platform::Vector2Int pos, TileVertex* v) {
    TileVertex*& slot = m_Cells[static_cast<std::size_t>((pos.y - m_Min.y) * m_Width + (pos.x - m_Min.x))];
    // An empty slot that gets a vertex adds 1, a replaced vertex 0, and a cleared one -1.
    m_Count += (slot == nullptr) - (v == nullptr);
    slot = v;
}

bool TileVertex::IsCrossTile(const std::vector<TileVertex*>& tempPath, const Path* prePath) const {
    if (listNeighbor.size() < 4 || !prePath || !prePath->dictTile.contains(gridPos))
        return false;
    const TileVertex* w = prePath->Find(gridPos);
    // Without a predecessor this is the source, where both paths start.
    if (!prePathTile || !w->prePathTile || w->prePathTile->gridPos == prePathTile->gridPos)
        return false;
    // prePath is asked by position, tempPath by pointer, so tempPath must hold vertices from the
    // same graph as listNeighbor.
    for (const TileVertex* n : listNeighbor) {
        const bool onPre = prePath->dictTile.contains(n->gridPos);
        if (!onPre && std::find(tempPath.begin(), tempPath.end(), n) == tempPath.end())
            return false;
    }
    return true;
}

void TileVertex::SetNormal() {
    isVisit = false;
    isCheckConnect = false;
    prePathTile = nullptr;
    SetColor(COLOR_NORMAL);
    SetNumber(-1, "");
}

std::string TileVertex::NumberText() const {
    return m_Number < 0 ? std::string() : std::to_string(m_Number) + m_NumberSuffix;
}

void Path::SetPath(const std::vector<TileVertex*>& list) {
    listTile.clear();
    dictTile.Clear();
    if (list.empty())
        return;
    listTile = list;
    source = listTile.front();
    sourceOut = listTile.size() > 1 ? listTile[1] : nullptr;
    target = listTile.back();
    targetIn = target->prePathTile;
    Platform::Vector2Int lo = listTile.front()->gridPos, hi = lo;
    for (const TileVertex* v : listTile) {
        lo = {std::min(lo.x, v->gridPos.x), std::min(lo.y, v->gridPos.y)};
        hi = {std::max(hi.x, v->gridPos.x), std::max(hi.y, v->gridPos.y)};
    }
    // The box must be complete before the first Set, which does not check its bounds.
    dictTile.Reset(lo, hi);
    for (TileVertex* v : listTile)
        dictTile.Set(v->gridPos, v);
}

TileVertex* Path::Find(Platform::Vector2Int pos) const {
    return dictTile.Find(pos);
}

const std::vector<TileVertex*>& Path::GetListTileConnect(Platform::Vector2Int pos) {
    m_ListTileConnect.clear();
    TileVertex* v = Find(pos);
    if (!v || v == source || v == target)
        return m_ListTileConnect;
    m_ListTileConnect.push_back(v->prePathTile);
    // Links only point backwards, so the successor is searched for: the tile whose predecessor is
    // v.
    const auto next = std::find_if(listTile.begin(), listTile.end(),
                                   [v](const TileVertex* t) { return t->prePathTile == v; });
    if (next != listTile.end())
        m_ListTileConnect.push_back(*next);
    return m_ListTileConnect;
}

void Path::Show() {
    for (std::size_t i = 0; i < listTile.size(); ++i) {
        listTile[i]->SetNumber(static_cast<int>(i) + 1, nameSuffix);
        listTile[i]->SetColor(TileVertex::COLOR_PATH);
    }
    // After the loop, so the end colours replace COLOR_PATH.
    if (source)
        source->SetColor(TileVertex::COLOR_SOURCE);
    if (target)
        target->SetColor(TileVertex::COLOR_TARGET);
}

} // namespace Kelvo
