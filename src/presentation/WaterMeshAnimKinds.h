#pragma once
// The five water surfaces, one per pipe geometry. They differ only in their tables (which vertices
// rise in which order for an entering end, which vertices sit at each end) and in how they pick a
// table for the ends the water enters by.
#include "presentation/WaterMeshAnim.h"

#include <vector>

namespace Kelvo {

class StraightWaterMeshAnim : public WaterMeshAnim {
public:
    ConnectorVertices vertexPerConnectorStraight{{{0, 1}, {-1}, {9, 8}, {-1}}};
    VertexGroups vertexGroupsFrom0{{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}};
    VertexGroups vertexGroupsFrom180{{9, 8}, {7, 6}, {5, 4}, {3, 2}, {1, 0}};
    VertexGroups vertexGroupsFrom0and180{{0, 1, 8, 9}, {2, 3, 6, 7}, {4, 5}};

    StraightWaterMeshAnim();

    using WaterMeshAnim::Init;
    void Init() override;
    void FillFromConnector(ModuleConnector* connector, bool slow) override;
    void FillFromConnectors(const std::vector<ModuleConnector*>& connectors, bool slow) override;
};

// The long straight pipe of the level backgrounds: 25 rows along its length.
class StraightLongWaterMeshAnim : public StraightWaterMeshAnim {
public:
    StraightLongWaterMeshAnim();
};

class CornerWaterMeshAnim : public WaterMeshAnim {
public:
    ConnectorVertices vertexPerConnectorCorner{{{-1}, {8, 9}, {0, 1}, {-1}}};
    VertexGroups vertexGroupsFrom90{{9, 8}, {7, 6}, {5, 4}, {3, 2}, {1, 0}};
    VertexGroups vertexGroupsFrom180{{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}};
    VertexGroups vertexGroupsFrom90and180{{0, 1, 8, 9}, {2, 3, 6, 7}, {4, 5}};

    CornerWaterMeshAnim();

    using WaterMeshAnim::Init;
    void Init() override;
    void FillFromConnector(ModuleConnector* connector, bool slow) override;
    void FillFromConnectors(const std::vector<ModuleConnector*>& connectors, bool slow) override;
};

// Surfaces with three or four ends pick their table by the set of entering end types.
class MultiEndWaterMeshAnim : public WaterMeshAnim {
public:
    struct TableChoice {
        std::vector<ModuleConnectorType> types;
        const VertexGroups* table;
    };

    static std::vector<ModuleConnectorType>
    GetConnectorsTypes(const std::vector<ModuleConnector*>& connectors);
    // The first choice with as many types as given, all of them present; null when none matches.
    const VertexGroups* GetAnimVertexArray(const std::vector<ModuleConnectorType>& types) const;

    void FillFromConnector(ModuleConnector* connector, bool slow) override;
    void FillFromConnectors(const std::vector<ModuleConnector*>& connectors, bool slow) override;

protected:
    // In the order they are tried; pointing into this surface.
    virtual std::vector<TableChoice> Choices() const = 0;
};

class TeeWaterMeshAnim : public MultiEndWaterMeshAnim {
public:
    ConnectorVertices vertexPerConnectorTee{{{0, 1}, {2, 5}, {8, 9}, {-1}}};
    VertexGroups vertexGroupsFrom0{{1, 0}, {4, 10, 3, 14}, {7, 15, 6, 11, 12, 13}, {2, 5, 8, 9}};
    VertexGroups vertexGroupsFrom90{{2, 5}, {3, 14, 6, 11, 12, 13}, {4, 10, 7, 15}, {8, 9, 1, 0}};
    VertexGroups vertexGroupsFrom180{{8, 9}, {7, 15, 6, 11, 12, 13}, {4, 10, 3, 14}, {0, 1, 2, 5}};
    VertexGroups vertexGroupsFrom0and180{{1, 0, 9, 8}, {4, 10, 3, 14, 7, 15, 6, 11, 12, 13}, {5, 2}};
    VertexGroups vertexGroupsFrom0and90{{1, 0, 2, 5}, {4, 10, 3, 14, 6, 11, 12, 13}, {7, 15}, {9, 8}};
    VertexGroups vertexGroupsFrom90and180{{2, 5, 9, 8}, {7, 15, 6, 11, 12, 13, 3, 14}, {4, 10}, {1, 0}};
    VertexGroups vertexGroupsFrom0and90and180{{1, 0, 2, 5, 8, 9}, {3, 14, 6, 11, 12, 13, 7, 15, 4, 10}};

    TeeWaterMeshAnim();

    using WaterMeshAnim::Init;
    void Init() override;

protected:
    std::vector<TableChoice> Choices() const override;
};

class CrossWaterMeshAnim : public MultiEndWaterMeshAnim {
public:
    ConnectorVertices vertexPerConnectorCross{{{0, 1}, {2, 6}, {10, 11}, {5, 9}}};
    VertexGroups vertexGroupsFrom0{{0, 1}, {4, 12, 3, 16}, {8, 17, 7, 13, 14, 15}, {2, 6, 10, 11, 9, 5}};
    VertexGroups vertexGroupsFrom90{{2, 6}, {3, 16, 7, 13, 14, 15}, {4, 12, 8, 17}, {1, 0, 10, 11, 9, 5}};
    VertexGroups vertexGroupsFrom180{{11, 10}, {8, 17, 7, 13, 14, 15}, {4, 12, 3, 16}, {0, 1, 2, 6, 5, 9}};
    VertexGroups vertexGroupsFrom270{{9, 5}, {4, 12, 8, 17}, {3, 16, 7, 13, 14, 15}, {1, 0, 2, 6, 10, 11}};
    VertexGroups vertexGroupsFrom0and90{{0, 1, 2, 6}, {4, 12, 3, 16, 7, 13, 14, 15}, {8, 17}, {5, 9, 10, 11}};
    VertexGroups vertexGroupsFrom90and180{
        {2, 6, 10, 11}, {3, 16, 7, 13, 14, 15, 8, 17}, {4, 12}, {0, 1, 5, 9}};
    VertexGroups vertexGroupsFrom180and270{
        {10, 11, 5, 9}, {7, 13, 14, 15, 8, 17, 4, 12}, {3, 16}, {1, 0, 2, 6}};
    VertexGroups vertexGroupsFrom270and0{
        {1, 0, 5, 9}, {4, 12, 8, 17, 3, 16}, {7, 13, 14, 15}, {10, 11, 2, 6}};
    VertexGroups vertexGroupsFrom0and180{{1, 0, 10, 11}, {4, 12, 3, 16, 8, 17, 7, 13, 14, 15}, {2, 6, 5, 9}};
    VertexGroups vertexGroupsFrom90and270{{2, 6, 5, 9}, {4, 12, 3, 16, 8, 17, 7, 13, 14, 15}, {1, 0, 10, 11}};
    VertexGroups vertexGroupsFrom0and90and180{
        {0, 1, 2, 6, 11, 10}, {4, 12, 3, 16, 7, 13, 14, 15, 8, 17}, {5, 9}};
    VertexGroups vertexGroupsFrom90and180and270{
        {2, 6, 10, 11, 5, 9}, {4, 12, 3, 16, 7, 13, 14, 15, 8, 17}, {0, 1}};
    VertexGroups vertexGroupsFrom180and270and0{
        {10, 11, 5, 9, 1, 0}, {4, 12, 3, 16, 7, 13, 14, 15, 8, 17}, {2, 6}};
    VertexGroups vertexGroupsFrom270and0and90{
        {5, 9, 1, 0, 2, 6}, {4, 12, 3, 16, 7, 13, 14, 15, 8, 17}, {10, 11}};
    VertexGroups vertexGroupsFillFromAll{{0, 1, 2, 6, 10, 11, 5, 9}, {4, 12, 3, 16, 7, 13, 14, 15, 8, 17}};

    CrossWaterMeshAnim();

    using WaterMeshAnim::Init;
    void Init() override;

protected:
    std::vector<TableChoice> Choices() const override;
};

} // namespace Kelvo
