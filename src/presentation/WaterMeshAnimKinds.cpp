/*
 * Turns the ends that water enters by into one of the surface's vertex tables, which StartFill
 * then plays group by group. Straight and corner surfaces test a single end type, while tee and
 * cross surfaces search a list of choices by the set of types. The constructors build the
 * one-group table for the drain, and each Init puts the kind's end lists in place after the shared
 * set-up.
 */
#include "presentation/WaterMeshAnimKinds.h"

#include <algorithm>
#include <numeric>

namespace Kelvo {
namespace {

using Groups = WaterMeshAnim::VertexGroups;
using Type = ModuleConnectorType;

// One group with the indices 0 to vertexCount - 1. The count has to match the mesh: the drain uses
// the indices unchecked, and vertices beyond the count would not be lowered.
Groups Flat(int vertexCount) {
    std::vector<int> all(static_cast<std::size_t>(vertexCount));
    std::iota(all.begin(), all.end(), 0);
    return {all};
}

} // namespace

// ---- straight and long straight --------------------------------------------------------------

StraightWaterMeshAnim::StraightWaterMeshAnim() {
    vertexGroupsFlat = Flat(10);
}

void StraightWaterMeshAnim::Init() {
    WaterMeshAnim::Init();
    // Replaces the -1 defaults; with those left in place no end would have a level and no water
    // would be handed on.
    vertexPerConnector = vertexPerConnectorStraight;
}

void StraightWaterMeshAnim::FillFromConnector(ModuleConnector* connector, bool slow) {
    // Set before the fill starts, because the fill reads the neighbour's level through it.
    fillFromCon = connector;
    // Every end other than R0, and a null one too, gets the R180 table.
    StartFill(connector && connector->type == Type::R0 ? &vertexGroupsFrom0 : &vertexGroupsFrom180, slow);
}

void StraightWaterMeshAnim::FillFromConnectors(const std::vector<ModuleConnector*>&, bool slow) {
    // This pipe has two ends, so several entering ends can only be both, and the list need not be
    // read.
    StartFill(&vertexGroupsFrom0and180, slow);
}

StraightLongWaterMeshAnim::StraightLongWaterMeshAnim() {
    // The base constructor has already set up tables for 10 vertices; the lines below replace them
    // for 60, made of 25 rows of 2 and 10 extra vertices.
    vertexPerConnectorStraight = {{{0, 1}, {-1}, {48, 49}, {-1}}};
    // 25 rows; every fourth row also holds two of the ten extra vertices.
    vertexGroupsFrom0.clear();
    // Row 24 comes out as 48 and 49, the vertices of the R180 end.
    for (int k = 0; k < 25; ++k)
        vertexGroupsFrom0.push_back({2 * k, 2 * k + 1});
    vertexGroupsFrom0[4].insert(vertexGroupsFrom0[4].end(), {50, 51});
    vertexGroupsFrom0[8].insert(vertexGroupsFrom0[8].end(), {53, 52});
    vertexGroupsFrom0[12].insert(vertexGroupsFrom0[12].end(), {54, 55});
    vertexGroupsFrom0[16].insert(vertexGroupsFrom0[16].end(), {56, 57});
    vertexGroupsFrom0[20].insert(vertexGroupsFrom0[20].end(), {58, 59});
    // Reversed only after the extra vertices are in, so they stay with their row: row 4 with 50
    // and 51 becomes group 20.
    vertexGroupsFrom180.assign(vertexGroupsFrom0.rbegin(), vertexGroupsFrom0.rend());
    // With water at both ends the rows still rise from the R0 end onwards.
    vertexGroupsFrom0and180 = vertexGroupsFrom0;
    vertexGroupsFlat = Flat(60);
}

// ---- corner ----------------------------------------------------------------------------------

CornerWaterMeshAnim::CornerWaterMeshAnim() {
    vertexGroupsFlat = Flat(10);
}

void CornerWaterMeshAnim::Init() {
    WaterMeshAnim::Init();
    vertexPerConnector = vertexPerConnectorCorner;
}

void CornerWaterMeshAnim::FillFromConnector(ModuleConnector* connector, bool slow) {
    fillFromCon = connector;
    // As with the straight pipe, a null end falls to the R180 table.
    StartFill(connector && connector->type == Type::R90 ? &vertexGroupsFrom90 : &vertexGroupsFrom180, slow);
}

void CornerWaterMeshAnim::FillFromConnectors(const std::vector<ModuleConnector*>&, bool slow) {
    StartFill(&vertexGroupsFrom90and180, slow);
}

// ---- tee and cross ---------------------------------------------------------------------------

std::vector<ModuleConnectorType>
MultiEndWaterMeshAnim::GetConnectorsTypes(const std::vector<ModuleConnector*>& connectors) {
    std::vector<ModuleConnectorType> types;
    // Null ends are dropped. A fill from a lone null end therefore has no types, matches no choice
    // and does not start.
    for (const ModuleConnector* c : connectors)
        if (c)
            types.push_back(c->type);
    return types;
}

const WaterMeshAnim::VertexGroups*
MultiEndWaterMeshAnim::GetAnimVertexArray(const std::vector<ModuleConnectorType>& types) const {
    const auto present = [&types](ModuleConnectorType t) {
        return std::find(types.begin(), types.end(), t) != types.end();
    };
    // Equal size plus all types present means equal sets, whatever the order: R180, R0 finds the
    // choice R0, R180. A type given twice matches nothing, since no choice repeats a type.
    for (const TableChoice& choice : Choices())
        if (choice.types.size() == types.size() &&
            std::all_of(choice.types.begin(), choice.types.end(), present))
            return choice.table;
    return nullptr;
}

void MultiEndWaterMeshAnim::FillFromConnector(ModuleConnector* connector, bool slow) {
    fillFromCon = connector;
    StartFill(GetAnimVertexArray(GetConnectorsTypes({connector})), slow);
}

void MultiEndWaterMeshAnim::FillFromConnectors(const std::vector<ModuleConnector*>& connectors, bool slow) {
    StartFill(GetAnimVertexArray(GetConnectorsTypes(connectors)), slow);
}

TeeWaterMeshAnim::TeeWaterMeshAnim() {
    vertexGroupsFlat = Flat(16);
}

void TeeWaterMeshAnim::Init() {
    WaterMeshAnim::Init();
    vertexPerConnector = vertexPerConnectorTee;
}

std::vector<MultiEndWaterMeshAnim::TableChoice> TeeWaterMeshAnim::Choices() const {
    // Seven choices cover every non-empty set of three ends (2 * 2 * 2 - 1). The pointers lead to
    // this surface's own members, so a chosen table outlives the returned list.
    return {
        {{Type::R0}, &vertexGroupsFrom0},
        {{Type::R90}, &vertexGroupsFrom90},
        {{Type::R180}, &vertexGroupsFrom180},
        {{Type::R0, Type::R90}, &vertexGroupsFrom0and90},
        {{Type::R0, Type::R180}, &vertexGroupsFrom0and180},
        {{Type::R90, Type::R180}, &vertexGroupsFrom90and180},
        {{Type::R0, Type::R90, Type::R180}, &vertexGroupsFrom0and90and180},
    };
}

CrossWaterMeshAnim::CrossWaterMeshAnim() {
    vertexGroupsFlat = Flat(18);
}

void CrossWaterMeshAnim::Init() {
    WaterMeshAnim::Init();
    vertexPerConnector = vertexPerConnectorCross;
}

std::vector<MultiEndWaterMeshAnim::TableChoice> CrossWaterMeshAnim::Choices() const {
    // Fifteen choices, again one for every non-empty set, here of four ends. A set left out would
    // make GetAnimVertexArray return null, and the pipe would not fill from those ends.
    return {
        {{Type::R0}, &vertexGroupsFrom0},
        {{Type::R90}, &vertexGroupsFrom90},
        {{Type::R180}, &vertexGroupsFrom180},
        {{Type::R270}, &vertexGroupsFrom270},
        {{Type::R0, Type::R90}, &vertexGroupsFrom0and90},
        {{Type::R90, Type::R180}, &vertexGroupsFrom90and180},
        {{Type::R180, Type::R270}, &vertexGroupsFrom180and270},
        {{Type::R270, Type::R0}, &vertexGroupsFrom270and0},
        {{Type::R0, Type::R180}, &vertexGroupsFrom0and180},
        {{Type::R90, Type::R270}, &vertexGroupsFrom90and270},
        {{Type::R0, Type::R90, Type::R180}, &vertexGroupsFrom0and90and180},
        {{Type::R90, Type::R180, Type::R270}, &vertexGroupsFrom90and180and270},
        {{Type::R180, Type::R270, Type::R0}, &vertexGroupsFrom180and270and0},
        {{Type::R270, Type::R0, Type::R90}, &vertexGroupsFrom270and0and90},
        {{Type::R0, Type::R90, Type::R180, Type::R270}, &vertexGroupsFillFromAll},
    };
}

} // namespace Kelvo
