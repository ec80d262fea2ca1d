/*
 * Puts tiles on a board and checks how their pipe ends join, drain, leak and serve as the entry
 * for water. Asking a tile for its neighbours is what writes the joins on its own ends, and the
 * leak check reads those joins together with the chosen entry, so the entry is picked and the
 * neighbours asked for before it. Tiles are destroyed and the board cleared between cases, since
 * the cases reuse the same cells.
 */
#include "framework/EventList.h"
#include "presentation/PipeScene.h"

using namespace Kelvo;
using namespace Kelvo::Testing;

namespace {

using TileWaterTest = PipeScene;
using Type = ModuleConnectorType;

// The enum value is the index of the connector. On an unturned straight R0 is the left end and
// R180 the right one.
ModuleConnector* End(const BaseGrid* grid, Type type) {
    return grid->water->moduleConnectors[static_cast<std::size_t>(type)].Get();
}

TEST_F(TileWaterTest, FacingEndsJoinWhenCloserThanThreeHundredths) {
    struct Case {
        float gap;
        bool joined;
    };
    // The limit itself does not join: 0.029 is under it, 0.03 is not.
    for (const Case c : {Case{0.029f, true}, Case{0.03f, false}}) {
        SCOPED_TRACE(c.gap);
        BaseGrid* a = AddTile(ShapeTypeEnum::Straight, {0, 0});
        BaseGrid* b = AddTile(ShapeTypeEnum::Straight, {1, 0});
        // Off to the side by the gap: the two facing ends are exactly that far apart.
        b->transform()->SetPosition(Vector3(1.0f, 0.0f, c.gap));

        const auto& found = a->GetListGridCanConnect(board);
        EXPECT_EQ(found.size(), c.joined ? 1u : 0u);
        EXPECT_EQ(End(a, Type::R180)->connectedConnector.Get(), c.joined ? End(b, Type::R0) : nullptr);
        // Only the asking tile's side is written.
        EXPECT_FALSE(End(b, Type::R0)->IsHaveConnector());

        GameObject::DestroyImmediate(a->gameObject());
        GameObject::DestroyImmediate(b->gameObject());
        board.tiles.clear();
    }
}

TEST_F(TileWaterTest, NeighboursAreAskedUpDownLeftRight) {
    // Added right, left, down, up; the closed left side meets an open end and finds nothing.
    BaseGrid* centre = AddTile(ShapeTypeEnum::Tee, {0, 0}, 2);     // up, right, down
    BaseGrid* right = AddTile(ShapeTypeEnum::Tee, {1, 0});         // up, left, down
    AddTile(ShapeTypeEnum::Straight, {-1, 0});                     // left, right
    BaseGrid* down = AddTile(ShapeTypeEnum::Straight, {0, -1}, 1); // up, down
    BaseGrid* up = AddTile(ShapeTypeEnum::Corner, {0, 1});         // right, down
    const auto& found = centre->GetListGridCanConnect(board);
    // The result follows the asking order, not the order in which the tiles were added. The tile
    // on the left offers its right end, but the centre tee has no end there, so three neighbours
    // are left out of four.
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].Get(), up);
    EXPECT_EQ(found[1].Get(), down);
    EXPECT_EQ(found[2].Get(), right);
}

TEST_F(TileWaterTest, DrainEmptiesTheTileAndCutsItsJoinsOnBothSides) {
    BaseGrid* a = AddTile(ShapeTypeEnum::Straight, {0, 0});
    BaseGrid* b = AddTile(ShapeTypeEnum::Straight, {1, 0});
    JoinAll();
    // The tile is filled and its ends turned on first, so that the drain has something to undo.
    a->water->SetFilled();
    End(a, Type::R0)->SetWaterState(WaterStateEnum::WaterTurnOn);
    End(a, Type::R180)->SetWaterState(WaterStateEnum::WaterTurnOn);
    ASSERT_TRUE(End(b, Type::R0)->IsHaveConnector());

    a->Drain(true);
    for (ModuleConnector* end : a->ListActiveConnector()) {
        EXPECT_FALSE(end->IsHaveConnector());
        EXPECT_EQ(end->WaterState, WaterStateEnum::WaterTurnOff);
    }
    EXPECT_FALSE(End(b, Type::R0)->IsHaveConnector());
    EXPECT_FALSE(a->water->isFullFilled);
    // The joins and states change inside Drain, while the levels are read after 0.3 s and must be
    // exactly 0 by then.
    StepSeconds(0.3f);
    EXPECT_EQ(End(a, Type::R0)->GetWaterLevel(), 0.0f);
    EXPECT_EQ(End(a, Type::R180)->GetWaterLevel(), 0.0f);
}

TEST_F(TileWaterTest, OnlyAFreeEndOtherThanTheEntryOffTheFinishLeaks) {
    struct Case {
        const char* name;
        LinkTypeEnum link;
        bool joinLeft;  // a tile at the left meets the straight's left end
        bool joinRight; // and one at the right its right end
        bool leaks;
    };
    // In the second case the right end is free and leaks. In the last the left end is free, but it
    // is the entry, 5.5 from the board along x against 4.5 for the right end, so it does not
    // count.
    const Case cases[] = {
        {"both ends joined", LinkTypeEnum::Regular, true, true, false},
        {"one free end", LinkTypeEnum::Regular, true, false, true},
        {"finish with a free end", LinkTypeEnum::Out, true, false, false},
        {"source with only its entry free", LinkTypeEnum::In, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BaseGrid* grid = AddTile(ShapeTypeEnum::Straight, {0, 0}, 0, c.link);
        if (c.joinLeft)
            AddTile(ShapeTypeEnum::Straight, {-1, 0});
        if (c.joinRight)
            AddTile(ShapeTypeEnum::Straight, {1, 0});
        // The board stands to the right: the left end is the farthest.
        grid->SetStarterConnector(Vector3(5.0f, 0.0f, 0.0f));
        // Fills in the joins that IsCanLeakWater reads; the returned list is not needed here.
        grid->GetListGridCanConnect(board);
        EXPECT_EQ(grid->IsCanLeakWater(), c.leaks);
        for (const auto& t : board.tiles)
            GameObject::DestroyImmediate(t->gameObject());
        board.tiles.clear();
    }
}

TEST_F(TileWaterTest, TheEndFarthestFromTheBoardBecomesTheEntryAndTheEarlierWinsATie) {
    struct Case {
        Vector3 boardPosition;
        Type entry;
    };
    const Case cases[] = {
        {{5.0f, 0.0f, 0.0f}, Type::R0},    // right of the tile: the left end
        {{-5.0f, 0.0f, 0.0f}, Type::R180}, // left of it: the right end
        {{0.0f, 0.0f, 5.0f}, Type::R0},    // straight above: a tie
    };
    for (const Case& c : cases) {
        BaseGrid* source = AddTile(ShapeTypeEnum::Straight, {0, 0}, 0, LinkTypeEnum::In);
        BaseGrid* finish = AddTile(ShapeTypeEnum::Straight, {0, 3}, 0, LinkTypeEnum::Out);
        BaseGrid* regular = AddTile(ShapeTypeEnum::Straight, {0, 6});
        source->SetStarterConnector(c.boardPosition);
        // The finish stands 3 further along z, so the board point moves with it and the distances
        // stay those of the source.
        finish->SetFinishConnector(c.boardPosition + Vector3(0.0f, 0.0f, 3.0f));
        regular->SetStarterConnector(c.boardPosition);
        regular->SetFinishConnector(c.boardPosition);

        EXPECT_EQ(source->StarterConnector(), End(source, c.entry));
        EXPECT_EQ(source->StarterConnector()->WaterState, WaterStateEnum::WaterTurnOn);
        EXPECT_TRUE(source->StarterConnector()->IsStillConnect());
        EXPECT_EQ(finish->FinishConnector(), End(finish, c.entry));
        // A regular tile takes neither role, so both calls leave it without an entry.
        EXPECT_EQ(regular->StarterConnector(), nullptr);
        EXPECT_EQ(regular->FinishConnector(), nullptr);
        for (const auto& t : board.tiles)
            GameObject::DestroyImmediate(t->gameObject());
        board.tiles.clear();
    }
}

TEST_F(TileWaterTest, ATileDestroyedWhileTurningNeverReportsTheTurnDone) {
    BaseGrid* grid = AddTile(ShapeTypeEnum::Corner, {0, 0});
    grid->DoRotate(false);
    // Copied while the tile still exists, since the name is needed after the tile is gone.
    const std::string turn = grid->TweenID();
    ASSERT_TRUE(Tweens::IsTweening(turn));
    GameObject::DestroyImmediate(grid->gameObject());
    board.tiles.clear();
    EXPECT_FALSE(Tweens::IsTweening(turn));
    // Longer than a turn takes, so a completion that outlived the tile would have run by now.
    StepSeconds(0.2f);
    EXPECT_EQ(events->Count(EventList::GamePlay::ON_GRID_ROTATE_DONE), 0);
}

} // namespace
