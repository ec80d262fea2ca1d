/*
 * Builds tiles from their templates and compares where their pipe ends lie with the 3x3 picture of
 * the shape, turned by the same number of quarter turns. Place gives a tile at a cell and turn,
 * its connectors give world positions and facings, and OpenSides gives the sides expected. Further
 * tests fit the long pipe against a tile's side and load the templates by path.
 */
#include "presentation/PipeScene.h"
#include "puzzle/GameHelper.h"
#include "puzzle/LevelWaterTrace.h"
#include "puzzle/StraightGrid.h"

#include <cmath>

using namespace Kelvo;
using namespace Kelvo::Testing;

namespace {

using TileTemplateTest = PipeScene;

// Two tests loop over this list, so a shape left out of it goes unchecked there.
constexpr ShapeTypeEnum kBoardShapes[] = {
    ShapeTypeEnum::Straight,      ShapeTypeEnum::Corner,      ShapeTypeEnum::Tee,
    ShapeTypeEnum::StraightFixed, ShapeTypeEnum::CornerFixed, ShapeTypeEnum::TeeFixed,
    ShapeTypeEnum::Watermill,     ShapeTypeEnum::Screw,       ShapeTypeEnum::Geyser,
};

// Middles of the up, down, left and right sides of a cell (up is +z), in the order of the sides.
const Vector3 kSideMiddles[] = {{0, 0, 0.5f}, {0, 0, -0.5f}, {-0.5f, 0, 0}, {0.5f, 0, 0}};

// Reads the middle cell of each edge of the picture, row 0 being the top, and returns up, down,
// left, right. A pipe from left to right has 1 at [1][0] and [1][2] and gives {false, false, true,
// true}.
std::array<bool, 4> OpenSides(const BaseGrid::Line& line) {
    return {line[0][1] == 1, line[2][1] == 1, line[1][0] == 1, line[1][2] == 1};
}

TEST_F(TileTemplateTest, PipeEndsLieAtTheMiddlesOfTheOpenSidesOfTheTurnedPicture) {
    for (ShapeTypeEnum shape : kBoardShapes)
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(TileTemplates::PathFor(shape) + " turned " + std::to_string(k));
            auto* grid = Place(TileTemplates::PathFor(shape), {3, -2}, k)->GetComponent<BaseGrid>();
            ASSERT_NE(grid, nullptr);
            EXPECT_EQ(grid->shapeType, shape);

            // Each clockwise turn of the picture stands for 90 degrees of the placed tile: a
            // left-right picture turned once has up and down open.
            BaseGrid::Line line = grid->OriginLine();
            for (int turn = 0; turn < k; ++turn)
                line = GameHelper::RotateMatrixClockwise(line);
            const auto open = OpenSides(line);
            // The level tools read the same open sides from the design cells.
            const auto designSides = LevelWaterTrace::OpenSidesOf(shape, k);
            // std::equal takes its length from open, so designSides needs at least four entries in
            // the same side order.
            EXPECT_TRUE(std::equal(open.begin(), open.end(), designSides.begin()));

            // Counting the ends per side catches a doubled end as well as a missing one.
            std::array<int, 4> found{};
            const Vector3 centre = grid->transform()->position();
            for (ModuleConnector* end : grid->ListActiveConnector()) {
                const Vector3 offset = end->transform()->position() - centre;
                EXPECT_NEAR(offset.y, TileTemplates::kWaterHeight, 1e-5f);
                const Vector3 flat(offset.x, 0.0f, offset.z);
                for (std::size_t side = 0; side < 4; ++side)
                    if (Approximately(flat, kSideMiddles[side], 1e-5f)) {
                        ++found[side];
                        // Each end faces out of the tile.
                        EXPECT_TRUE(
                            Approximately(end->transform()->forward(), kSideMiddles[side] * 2.0f, 1e-5f));
                    }
            }
            for (std::size_t side = 0; side < 4; ++side)
                EXPECT_EQ(found[side], open[side] ? 1 : 0) << "side " << side;
            GameObject::DestroyImmediate(grid->gameObject());
        }
}

TEST_F(TileTemplateTest, LongPipePlacedSixAndAHalfFromATileRunsFromItsSideOutwards) {
    // Ends of a straight source tile turned 0 (left, right) and 1 (up, down) quarter turns.
    for (int k = 0; k < 2; ++k)
        for (int e = 0; e < 2; ++e) {
            SCOPED_TRACE("turn " + std::to_string(k) + " end " + std::to_string(e));
            BaseGrid* tile = AddTile(ShapeTypeEnum::Straight, {2, 1}, k, LinkTypeEnum::In);
            ModuleConnector* end = tile->ListActiveConnector()[static_cast<std::size_t>(e)];
            const Vector3 d = end->transform()->forward();
            GameObject* pipe = Place(TileTemplates::kLongStraight);
            // 6.5 is half a cell plus half of the pipe's 12: from a tile at x = 2 with its right
            // end at 2.5, the pipe's middle goes to 8.5 and its ends lie at 2.5 and 14.5.
            pipe->transform()->SetPosition(tile->transform()->position() + 6.5f * d);
            // The pipe lies along x unless turned. Rounding keeps a tiny leftover in d.z from
            // counting as a direction along z.
            if (std::lround(d.z) != 0)
                pipe->transform()->SetEulerAngles(Vector3(0.0f, 90.0f, 0.0f));

            const auto pipeEnds = pipe->GetComponent<LongStraightGrid>()->ListActiveConnector();
            ASSERT_EQ(pipeEnds.size(), 2u);
            const Vector3 nearEnd = end->transform()->position();
            const Vector3 farEnd = nearEnd + 12.0f * d;
            const Vector3 a = pipeEnds[0]->transform()->position();
            const Vector3 b = pipeEnds[1]->transform()->position();
            // Either pipe end may be the near one: on the tile's right side it is the pipe's left
            // end, on the left side its right end.
            EXPECT_TRUE((Approximately(a, nearEnd) && Approximately(b, farEnd)) ||
                        (Approximately(b, nearEnd) && Approximately(a, farEnd)));
            GameObject::DestroyImmediate(pipe);
            GameObject::DestroyImmediate(tile->gameObject());
            board.tiles.clear();
        }
}

TEST_F(TileTemplateTest, EveryShapeHasATemplateAndTheDustAndWaterfallExist) {
    for (ShapeTypeEnum shape : kBoardShapes) {
        const GameObject* tile = Resources::LoadTemplate(TileTemplates::PathFor(shape));
        ASSERT_NE(tile, nullptr);
        const auto* grid = tile->GetComponent<BaseGrid>();
        ASSERT_NE(grid, nullptr);
        EXPECT_TRUE(grid->container && grid->water && grid->gridMesh && grid->ivyMesh);
        EXPECT_NE(tile->GetComponent<BoxCollider>(), nullptr);
    }
    EXPECT_NE(Resources::LoadTemplate(TileTemplates::kLongStraight), nullptr);
    EXPECT_NE(Resources::LoadTemplate(TileTemplates::kDust), nullptr);
    EXPECT_NE(Resources::LoadTemplate(TileTemplates::kWaterfall), nullptr);
    EXPECT_EQ(TileTemplates::PathFor(ShapeTypeEnum::Empty), "");
}

} // namespace
