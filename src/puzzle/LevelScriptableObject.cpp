/*
 * Answers questions about a stored design by scanning its LevelGrid for non-empty cells, In and
 * Out links and tee shapes. Link and tee counts are taken afresh on each call, while the non-empty
 * total is cached in m_TotalGrid, so a later edit of LevelGrid changes the former but not the
 * latter.
 */
#include "puzzle/LevelScriptableObject.h"

#include "platform/engine/Log.h"

#include <algorithm>

namespace Kelvo {
namespace {
// Looks at the link alone, so an empty cell marked In still counts here, although TraceWater skips
// it.
int CountLinks(const std::vector<ScriptableObjStruct>& cells, LinkTypeEnum link) {
    return static_cast<int>(std::count_if(cells.begin(), cells.end(),
                                          [&](const ScriptableObjStruct& c) { return c.LinkType == link; }));
}
} // namespace

int LevelScriptableObject::TotalGrid() const {
    // The optional tells "not counted yet" from a real count of 0, so an empty design is also
    // scanned just once.
    if (!m_TotalGrid)
        m_TotalGrid = static_cast<int>(std::count_if(
            LevelGrid.begin(), LevelGrid.end(), [](const ScriptableObjStruct& c) { return !c.IsEmpty(); }));
    return *m_TotalGrid;
}

int LevelScriptableObject::GetCountSource() const {
    return CountLinks(LevelGrid, LinkTypeEnum::In);
}

int LevelScriptableObject::GetCountFinish() const {
    return CountLinks(LevelGrid, LinkTypeEnum::Out);
}

bool LevelScriptableObject::IsHaveTeeGrid() const {
    return CountTeeGrid() > 0;
}

int LevelScriptableObject::CountTeeGrid() const {
    return static_cast<int>(
        std::count_if(LevelGrid.begin(), LevelGrid.end(),
                      [](const ScriptableObjStruct& c) { return IsTeeShape(c.ShapeType); }));
}

void LevelScriptableObject::FindSource() const {
    // Logs one line per In cell: two sources give two lines, none gives no output.
    for (std::size_t i = 0; i < LevelGrid.size(); ++i)
        if (LevelGrid[i].LinkType == LinkTypeEnum::In)
            Platform::Debug::LogError(std::to_string(i));
}

void LevelScriptableObject::LogCountSource() const {
    Platform::Debug::LogError("Source count: " + std::to_string(GetCountSource()));
}

void LevelScriptableObject::LogCountFinish() const {
    Platform::Debug::LogError("Finish count: " + std::to_string(GetCountFinish()));
}

} // namespace Kelvo
