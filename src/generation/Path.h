#pragma once
// The vertices of a path search and the finished path laid from the source to the finish of a design.
#include "platform/engine/Math.h"

#include <string>
#include <utility>
#include <vector>

namespace Kelvo {

class Path;
class TileVertex;

// Vertices by board position over a bounding box: a flat table, so lookups and rebuilding allocate
// nothing once it has grown to the board's size.
class TileIndex {
public:
    // Forgets every entry; positions from `min` to `max` (inclusive) can then be set.
    void Reset(Platform::Vector2Int min, Platform::Vector2Int max);
    void Clear() { Reset({0, 0}, {-1, -1}); }
    TileVertex* Find(Platform::Vector2Int pos) const {
        const int x = pos.x - m_Min.x, y = pos.y - m_Min.y;
        if (x < 0 || y < 0 || x >= m_Width || y >= m_Height)
            return nullptr;
        return m_Cells[static_cast<std::size_t>(y * m_Width + x)];
    }
    bool contains(Platform::Vector2Int pos) const { return Find(pos) != nullptr; }
    // `pos` must lie inside the box given to Reset.
    void Set(Platform::Vector2Int pos, TileVertex* v);
    std::size_t size() const { return m_Count; }

private:
    std::vector<TileVertex*> m_Cells;
    Platform::Vector2Int m_Min;
    int m_Width = 0;
    int m_Height = 0;
    std::size_t m_Count = 0;
};

// One non-empty design cell. Owned by its GridGraph; paths and neighbours point at it.
class TileVertex {
public:
    static constexpr Platform::Color COLOR_NORMAL{1, 1, 1, 1};
    static constexpr Platform::Color COLOR_SOURCE{0, 1, 0, 1};
    static constexpr Platform::Color COLOR_TARGET{0, 0, 1, 1};
    static constexpr Platform::Color COLOR_PATH{1, 0, 1, 1};

    Platform::Vector2Int gridPos;
    std::vector<TileVertex*> listNeighbor;
    bool isVisit = false;
    bool isCheckConnect = false;
    TileVertex* prePathTile = nullptr;
    // Position in the owning generator's listTileVertex.
    int index = -1;
    // Debug marker state; nothing draws it.
    Platform::Color color = COLOR_NORMAL;

    explicit TileVertex(Platform::Vector2Int pos) : gridPos(pos) {}

    // Asked of the vertex a second path has just left: would it join all four sides with `prePath`?
    bool IsCrossTile(const std::vector<TileVertex*>& tempPath, const Path* prePath) const;

    void SetNormal();
    void SetColor(Platform::Color c) { color = c; }
    // The marker's number on its path with the path's suffix ("12A"); empty off a path. Kept as its
    // parts and written out only when asked: a path marks every cell of every generated level.
    void SetNumber(int number, const std::string& suffix) {
        m_Number = number;
        if (number < 0)
            m_NumberSuffix.clear();
        else
            m_NumberSuffix = suffix;
    }
    std::string NumberText() const;

private:
    int m_Number = -1;
    std::string m_NumberSuffix;
};

class Path {
public:
    std::vector<TileVertex*> listTile;
    TileVertex* source = nullptr;
    TileVertex* target = nullptr;
    TileVertex* sourceOut = nullptr;
    TileVertex* targetIn = nullptr;
    std::string name;
    std::string nameSuffix;
    TileIndex dictTile;

    // Takes a copy of `list` (at least two vertices) whose predecessor links are already set.
    void SetPath(const std::vector<TileVertex*>& list);
    TileVertex* Find(Platform::Vector2Int pos) const;
    // [predecessor, successor] of the inner vertex at `pos`; empty for the ends or a position off the
    // path. The buffer is reused by the next call.
    const std::vector<TileVertex*>& GetListTileConnect(Platform::Vector2Int pos);
    void Show();

private:
    std::vector<TileVertex*> m_ListTileConnect;
};

} // namespace Kelvo
