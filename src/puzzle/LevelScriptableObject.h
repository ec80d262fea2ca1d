#pragma once
// A stored level design: a rectangle of cells with the source, the finish and the game mode.
#include "puzzle/LevelDesign.h"

#include <optional>
#include <string>
#include <vector>

namespace Kelvo {

class LevelScriptableObject {
public:
    std::string name;
    LevelAndChapterNum id;
    int Cols = 0;
    int Rows = 0;
    // Design order; empty cells may be listed or left out.
    std::vector<ScriptableObjStruct> LevelGrid;
    Kelvo::LevelFeatures LevelFeatures;

    // Non-empty cells, counted on the first call and remembered for the life of this object.
    int TotalGrid() const;
    int GetCountSource() const;
    int GetCountFinish() const;
    bool IsHaveTeeGrid() const;
    int CountTeeGrid() const;

    // Design-time checks, written to the log at error level so they show in development builds.
    void FindSource() const;
    void LogCountSource() const;
    void LogCountFinish() const;

    static constexpr auto Fields() {
        return Platform::FieldList(
            KELVO_FIELD(LevelScriptableObject, name), KELVO_FIELD(LevelScriptableObject, id),
            KELVO_FIELD(LevelScriptableObject, Cols), KELVO_FIELD(LevelScriptableObject, Rows),
            KELVO_FIELD(LevelScriptableObject, LevelGrid), KELVO_FIELD(LevelScriptableObject, LevelFeatures));
    }

private:
    mutable std::optional<int> m_TotalGrid;
};

} // namespace Kelvo
