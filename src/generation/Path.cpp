/*
 * Keeps the per-cell search state and answers questions about a finished path: its ends, its tile
 * at a position, and that tile's connections. Predecessor links live in the vertices, not in Path,
 * so they must be set before SetPath and left alone while the path is in use. Each graph has its
 * own vertices, so tiles of different graphs are compared by position.
 */
#include "generation/Path.h"

#include <algorithm>

namespace Kelvo {

bool TileVertex::IsCrossTile(const std::vector<TileVertex*>& tempPath, const Path* prePath) const {
    if (listNeighbor.size() < 4 || !prePath || !prePath->dictTile.contains({gridPos.x, gridPos.y}))
        return false;
    const TileVertex* w = prePath->Find(gridPos);
    // Without a predecessor this is the source, where both paths start.
    if (!prePathTile || !w->prePathTile || w->prePathTile->gridPos == prePathTile->gridPos)
        return false;
    for (const TileVertex* n : listNeighbor) {
        const bool onPre = prePath->dictTile.contains({n->gridPos.x, n->gridPos.y});
        // One neighbour on neither path leaves a side free, so there is no crossing.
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

void TileVertex::SetNumber(int number, const std::string& suffix) {
    // Number 3 with suffix "A" reads "3A"; a negative number clears the label.
    numberText = number < 0 ? std::string() : std::to_string(number) + suffix;
}

void Path::SetPath(const std::vector<TileVertex*>& list) {
    listTile.clear();
    dictTile.clear();
    if (list.empty())
        return;
    listTile = list;
    source = listTile.front();
    sourceOut = listTile.size() > 1 ? listTile[1] : nullptr;
    target = listTile.back();
    targetIn = target->prePathTile;
    for (TileVertex* v : listTile)
        dictTile[{v->gridPos.x, v->gridPos.y}] = v;
}

TileVertex* Path::Find(Platform::Vector2Int pos) const {
    const auto it = dictTile.find({pos.x, pos.y});
    return it == dictTile.end() ? nullptr : it->second;
}

const std::vector<TileVertex*>& Path::GetListTileConnect(Platform::Vector2Int pos) {
    m_ListTileConnect.clear();
    TileVertex* v = Find(pos);
    if (!v || v == source || v == target)
        return m_ListTileConnect;
    m_ListTileConnect.push_back(v->prePathTile);
    // Only predecessors are stored, so the successor is found as the tile whose predecessor is v.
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
    // The ends were coloured as path tiles in the loop, so their own colours go on last.
    if (source)
        source->SetColor(TileVertex::COLOR_SOURCE);
    if (target)
        target->SetColor(TileVertex::COLOR_TARGET);
}

} // namespace Kelvo
