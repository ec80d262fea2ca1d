// Level assembly in the running game: the camera fit, the fixed tiles picked from the solved copy,
// and the board's orientation.
#include "framework/EventList.h"
#include "puzzle/BoardTestScene.h"
#include "puzzle/LevelAssetCheck.h"
#include "ui/ScreenUI.h"

#include <cmath>
#include <fstream>
#include <sstream>

using namespace Kelvo;
using namespace Kelvo::Testing;
namespace Events = Kelvo::EventList::GamePlay;

namespace {

using LevelAssemblyTest = BoardScene;

// Shown as designed: board x runs across the view.
void Unturned(GameConfig& config) {
    // Every entry is set, so the level under test is unturned whichever entry it uses. Left alone,
    // a board is shown turned by 90 degrees about y.
    for (LevelConfig& entry : config.levelConfig.listLevelConfig)
        entry.listRotateConfig = {{Vector3(0.0f), true}};
}

void FixedPipes(GameConfig& config, float maxPercent) {
    // One entry is enough: versions outside the list use its nearest end, and a start level of 1
    // lets every level through.
    config.fixedPipeConfig.listFixedPipeInfo = {{true, 1, 0.0f, maxPercent}};
}

// Ids are compared instead of pointers because the live board and the solved copy hold different
// tile objects for the same cell.
std::vector<Vector2Int> IdsOf(const std::vector<BaseGrid*>& tiles) {
    std::vector<Vector2Int> ids;
    for (const BaseGrid* t : tiles)
        ids.push_back(t->boardId);
    return ids;
}

TEST_F(LevelAssemblyTest, CameraSizeFollowsTheBoardsShareOfTheViewTimesTheCloudScale) {
    Start(RowBoard("Fit", 2), {}, Unturned);
    Camera& cam = *Group().mainCamera;
    BaseGrid* left = Tile(0, 0);
    BaseGrid* right = Tile(1, 0);
    // The orthographic size is half the view's height, so the width at size 5 is twice 5 times the
    // aspect. Spans below are given in this unit.
    const float viewWidthAtFive = 2.0f * 5.0f * cam.aspect();
    const float cloud = Pool::Get<GameConfig>()->levelIntroConfig.cameraSizeScale;
    const struct {
        float span;
        // The size is (span + 0.2) * 5, held between 4.8 and 30: 0.5 gives 3.5, raised to 4.8, and
        // 1.2 gives 7. A span of 6 gives 31, above the cap, so 0 marks it as a case with its own
        // check.
        float size;
    } cases[] = {{0.5f, 4.8f}, {1.2f, 7.0f}, {6.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.span);
        // Off the camera's centre line, so the fit has to move the camera.
        left->transform()->SetPosition({3.0f, 0.0f, 0.0f});
        right->transform()->SetPosition({3.0f + c.span * viewWidthAtFive, 0.0f, 0.0f});
        // Without an intro the fit gives the plain size; the same fit is repeated below with the
        // cloud intro, which multiplies it.
        game().levelIntro = LevelIntroType::None;
        Group().SetCameraFitLevel();
        float size = c.size;
        if (c.size == 0.0f) {
            // Past the width-led cap of 30 the board would leave the view: it grows until the end
            // tiles' squares just fit.
            size = cam.orthographicSize;
            EXPECT_GT(size, 30.0f);
            // The span runs between tile centres, so half a tile is added at each end. At size 30
            // the view is exactly 6 units wide, which would cut both end tiles in half.
            EXPECT_NEAR(2.0f * size * cam.aspect(), c.span * viewWidthAtFive + 1.0f, 1e-3f);
        }
        EXPECT_NEAR(cam.orthographicSize, size, 1e-4f);
        EXPECT_NEAR(Board().GetCenterPos(cam), 0.5f, 1e-4f);
        game().levelIntro = LevelIntroType::FadeInCloud;
        Group().SetCameraFitLevel();
        EXPECT_NEAR(cam.orthographicSize, size * cloud, 1e-3f);
    }
}

// A shipped design with its stored solution, as a test board.
TestBoard ShippedBoard(const std::filesystem::path& designFile) {
    // A file that does not parse is reported and replaced by an empty design, so the caller goes
    // on. ASSERT_ cannot be used here, as it needs a function returning void.
    const auto read = [](const std::filesystem::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        LevelLoader::Errors errors;
        auto design = LevelLoader::ParseLevelDesign(text.str(), file.string(), errors);
        EXPECT_TRUE(design) << file;
        return design.value_or(LevelScriptableObject{});
    };
    const LevelScriptableObject design = read(designFile);
    // The solution has the design's file name in a folder beside the design's own: levels/a.json
    // goes with levelsolutions/a.json.
    const LevelScriptableObject solution =
        read(designFile.parent_path().parent_path() / "levelsolutions" / designFile.filename());
    const auto turns = [](const Vector3& rotation) {
        // Whole quarter turns from 0 to 3. Adding 4 before the second remainder handles negative
        // angles: -90 gives -1, then 3; 450 gives 5, then 1.
        return ((static_cast<int>(std::lround(rotation.y / 90.0f)) % 4) + 4) % 4;
    };
    TestBoard board{design.name,
                    design.Cols,
                    design.Rows,
                    {},
                    design.LevelFeatures.GameMode,
                    design.LevelFeatures.StepsNum};
    for (const ScriptableObjStruct& cell : design.LevelGrid) {
        if (cell.IsEmpty())
            continue;
        // A cell that the solution does not hold counts as solved in its designed rotation.
        int solved = turns(cell.Rotation);
        for (const ScriptableObjStruct& s : solution.LevelGrid)
            if (s.BoardId() == cell.BoardId())
                solved = turns(s.Rotation);
        board.cells.push_back({cell.BoardId().x, cell.BoardId().y, cell.ShapeType, turns(cell.Rotation),
                               solved, cell.LinkType});
    }
    return board;
}

// The shipped design that spans the most cells (then has the most tiles).
TestBoard LargestShippedBoard() {
    std::filesystem::path best;
    std::pair<int, int> bestKey{-1, -1};
    for (const auto& entry : std::filesystem::directory_iterator(PIPEFLOW_SOURCE_DIR "/assets/levels")) {
        const TestBoard b = ShippedBoard(entry.path());
        // The bounds start inverted, so the first tile sets all four. They enclose the tiles
        // actually placed, which can be less than the design's Cols by Rows.
        int x0 = 1 << 20, x1 = -1, y0 = 1 << 20, y1 = -1;
        for (const TestCell& c : b.cells) {
            x0 = std::min(x0, c.x);
            x1 = std::max(x1, c.x);
            y0 = std::min(y0, c.y);
            y1 = std::max(y1, c.y);
        }
        // Pairs compare by area first and by tile count only on a tie: (63, 40) beats (63, 38) but
        // loses to (64, 10).
        const std::pair<int, int> key{(x1 - x0 + 1) * (y1 - y0 + 1), static_cast<int>(b.cells.size())};
        if (key > bestKey) {
            bestKey = key;
            best = entry.path();
        }
    }
    return ShippedBoard(best);
}

TEST_F(LevelAssemblyTest, TheLargestShippedBoardStaysInsideTheSafeAreaOnAnyWindowAndOnResize) {
    const TestBoard board = LargestShippedBoard();
    // A tall, a square and a wide window. The first is the one the board is built at by Start, and
    // the loop below relies on that.
    const Vector2Int sizes[] = {{450, 800}, {800, 800}, {1280, 720}};
    const auto everyTileInside = [&](const char* when) {
        SCOPED_TRACE(when);
        const Camera& cam = *Group().mainCamera;
        const Rect safe = UI().screenInGame->SafeArea();
        // This leaves only the lambda, not the test, so the loop below looks at HasFailure itself.
        ASSERT_GT(safe.height, 0.0f);
        for (const auto& tile : Board().listGrid) {
            const Vector3 c = tile->transform()->position();
            // Opposite corners of the tile's unit square on the ground. Which one lands lower or
            // further left depends on how the view is turned, hence the min and max in the checks.
            const Vector3 lo = cam.WorldToScreenPoint(c - Vector3(0.5f, 0.0f, 0.5f));
            const Vector3 hi = cam.WorldToScreenPoint(c + Vector3(0.5f, 0.0f, 0.5f));
            EXPECT_GE(std::min(lo.x, hi.x), safe.x) << tile->boardId.x << "," << tile->boardId.y;
            EXPECT_LE(std::max(lo.x, hi.x), safe.x + safe.width) << tile->boardId.x << "," << tile->boardId.y;
            EXPECT_GE(std::min(lo.y, hi.y), safe.y) << tile->boardId.x << "," << tile->boardId.y;
            EXPECT_LE(std::max(lo.y, hi.y), safe.y + safe.height)
                << tile->boardId.x << "," << tile->boardId.y;
        }
    };
    // The screen size is shared by the whole process. The destructor puts it back even when the
    // test returns early, so later tests see the size they expect.
    struct ScreenBack {
        int w = Screen::width(), h = Screen::height();
        ~ScreenBack() { Screen::SetSize(w, h); }
    } screenBack;
    Screen::SetSize(sizes[0].x, sizes[0].y);
    Start(board);
    {
        // The designers' check frames boards with the same safe area on the reference phone.
        Screen::SetSize(720, 1280);
        const Rect phone = UI().screenInGame->SafeArea();
        EXPECT_FLOAT_EQ(phone.y, LevelAssetCheck::kPhoneSafeBottomPx);
        EXPECT_FLOAT_EQ(phone.y + phone.height, LevelAssetCheck::kPhoneSafeTopPx);
        // Back to the first size before any step runs, as the loop's first pass checks the board
        // that Start built here.
        Screen::SetSize(sizes[0].x, sizes[0].y);
    }
    for (const Vector2Int start : sizes) {
        SCOPED_TRACE(testing::Message() << board.name << " built at " << start.x << "x" << start.y);
        Screen::SetSize(start.x, start.y);
        // Start has already built the board at the first size; for the others the level is started
        // anew, so that its framing is made for that window and not by a resize.
        if (start != sizes[0]) {
            Group().StartLevel();
            Step();
        }
        everyTileInside("built");
        if (start == sizes[0]) {
            // The phone keeps its width-led framing.
            Camera& cam = *Group().mainCamera;
            const float size = cam.orthographicSize;
            // The share of the view that the board takes depends on the current size, so it is
            // measured at 5, the size the formula is based on, and the fitted size is put back
            // afterwards.
            cam.orthographicSize = 5.0f;
            const float w = Board().GetLevelViewWidth(cam);
            cam.orthographicSize = size;
            // A board that takes 0.9 of the view at size 5 gets (0.9 + 0.2) * 5 = 5.5.
            EXPECT_NEAR(size, std::clamp((w + 0.2f) * 5.0f, 4.8f, 30.0f), 1e-3f);
        }
        for (const Vector2Int to : sizes) {
            if (to == start)
                continue;
            Screen::SetSize(to.x, to.y);
            // The framing follows a resize only as the game runs, so a step has to pass before the
            // tiles are checked.
            Step();
            everyTileInside("after a resize");
        }
        // Each resize starts from the size the board was built at, so a failure names one definite
        // change of window.
        Screen::SetSize(start.x, start.y);
        Step();
        // One failing start size is enough; the others would mostly repeat the same messages for
        // every tile.
        if (HasFailure())
            return;
    }
}

TEST_F(LevelAssemblyTest, CentringStopsOnceWithinAHundredthOrAfterTenMoves) {
    Start(RowBoard("Centre", 2), {}, Unturned);
    Camera& cam = *Group().mainCamera;
    Tile(0, 0)->transform()->SetPosition({2.0f, 0.0f, 0.0f});
    Tile(1, 0)->transform()->SetPosition({3.0f, 0.0f, 0.0f});
    const Vector3 from = cam.transform()->position();
    // A rolled camera: each move along world x takes only part of the offset off the view.
    const struct {
        float roll;
        bool givesUp;
    } cases[] = {{45.0f, false}, {60.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.roll);
        cam.transform()->SetPosition(from);
        cam.transform()->SetEulerAngles({90.0f, 0.0f, c.roll});
        // The share of the offset that one move leaves. right().x is the cosine of the roll, so 45
        // degrees leaves 0.5 and 60 degrees leaves 0.75.
        const float keep = 1.0f - cam.transform()->right().x * cam.transform()->right().x;
        // This first fit settles the orthographic size. The camera is then put back, so the offset
        // measured next is in the same scale as the one left after the second fit.
        Group().SetCameraFitLevel();
        cam.transform()->SetPosition(from);
        const float before = Board().GetCenterPos(cam) - 0.5f;
        Group().SetCameraFitLevel();
        const float after = std::fabs(Board().GetCenterPos(cam) - 0.5f);
        // Makes sure the case takes the branch it is meant for: 0.75 to the ninth is about 0.075,
        // so an offset above about 0.13 is still outside 0.01 after nine moves, while 0.5 to the
        // ninth is about 0.002.
        ASSERT_EQ(std::fabs(before) * std::pow(keep, 9.0f) > 0.01f, c.givesUp);
        if (c.givesUp) {
            // Still off after nine moves: the tenth is the last.
            EXPECT_NEAR(after / std::fabs(before), std::pow(keep, 10.0f), 1e-3f);
        } else {
            // The last move started within 0.01, the one before it outside.
            EXPECT_LE(after, 0.01f * keep);
            // With half of the offset kept by each move, the rest must lie between 0.0025 and
            // 0.005; less would mean a move too many.
            EXPECT_GT(after, 0.01f * keep * keep);
        }
    }
}

TEST_F(LevelAssemblyTest, AShortShareOfFixedPipesFixesExactlyOneTileTheSameForTheSameLevel) {
    // Eight water tiles: 0.05 of them rounds to 0, raised to one.
    Start(RowBoard("FixOne", 8, {1, 2, 3, 4, 5, 6}), {}, [](GameConfig& c) { FixedPipes(c, 0.05f); });
    int locked = 0;
    for (const auto& t : Board().listGrid)
        locked += t->isLock ? 1 : 0;
    EXPECT_EQ(locked, 1);
    for (int level = 1; level <= 20; ++level) {
        SCOPED_TRACE(level);
        // The pick depends on the level number passed in, so other levels can be asked about
        // without starting them.
        const auto picked = Group().GetListFixedGrid(Solved(), level);
        ASSERT_EQ(picked.size(), 1u);
        EXPECT_EQ(IdsOf(Group().GetListFixedGrid(Solved(), level)), IdsOf(picked));
        // The live board was locked for the player's own level only, so just that pick can be
        // compared with it. The picked tile belongs to the solved copy and is looked up on the
        // board by its id.
        if (level == Player().level) {
            EXPECT_TRUE(Tile(picked[0]->boardId.x, picked[0]->boardId.y)->isLock);
        }
    }
}

TEST_F(LevelAssemblyTest, TheSourceAndTheFinishAreNeverFixed) {
    // Asks for up to every water tile: more than there are candidates.
    Start(RowBoard("FixAll", 5, {1, 2, 3}), {}, [](GameConfig& c) { FixedPipes(c, 1.0f); });
    // The largest pick over all levels, as a single level may get fewer. It must reach 3, the row
    // of five without its two ends, to show that the limit is the candidates and not a smaller
    // number.
    std::size_t most = 0;
    for (int level = 1; level <= 40; ++level) {
        SCOPED_TRACE(level);
        const auto picked = Group().GetListFixedGrid(Solved(), level);
        // A set drops repeats, so equal sizes mean no tile was picked twice.
        const std::set<BaseGrid*> distinct(picked.begin(), picked.end());
        EXPECT_EQ(distinct.size(), picked.size());
        for (const BaseGrid* t : picked)
            EXPECT_FALSE(t->isSource || t->isFinish);
        most = std::max(most, picked.size());
    }
    EXPECT_EQ(most, 3u);
}

TEST_F(LevelAssemblyTest, FixedTilesStandSolvedAndATapOnlyShakesThem) {
    Start(RowBoard("FixTap", 8, {1, 2, 3, 4, 5, 6}), {}, [](GameConfig& c) { FixedPipes(c, 0.5f); });
    std::vector<BaseGrid*> fixed;
    for (const auto& t : Board().listGrid)
        if (t->isLock)
            fixed.push_back(t.Get());
    // With no fixed tile the loop below would pass without checking anything.
    ASSERT_FALSE(fixed.empty());
    // IdsOf keeps the order, so the pick has to come in the order of the board's own tile list.
    EXPECT_EQ(IdsOf(fixed), IdsOf(Group().GetListFixedGrid(Solved(), Player().level)));
    for (BaseGrid* t : fixed) {
        SCOPED_TRACE(t->boardId.x);
        const BaseGrid* solved = Solved().GetGrid(t->boardId);
        // Local rotations are compared, which leaves out the turn of the board and of the solved
        // copy as a whole.
        EXPECT_LT(Angle(t->transform()->localRotation(), solved->transform()->localRotation()), 0.01f);
        const Quaternion before = t->transform()->rotation();
        ASSERT_TRUE(Tap(t));
        EXPECT_TRUE(t->isShaking);
        // Half a second must be enough for the shake to end and leave the tile exactly as it
        // stood.
        StepSeconds(0.5f);
        EXPECT_FALSE(t->isShaking);
        EXPECT_LT(Angle(t->transform()->rotation(), before), 0.01f);
    }
    // The tap is accepted, yet no rotation may be reported to the rest of the game.
    EXPECT_EQ(log->Count(Events::ON_GRID_ROTATE), 0);
    EXPECT_EQ(game().gameState, GameState::Playing);
}

struct OrientationCase {
    const char* name;
    // Without a value the config is left as it is, which shows the default turn.
    std::optional<Vector3> own;
    Vector3 shown;
    // GoogleTest finds this by its name and prints the case's name in messages instead of the raw
    // bytes of the struct.
    friend void PrintTo(const OrientationCase& c, std::ostream* os) { *os << c.name; }
};

// BoardScene is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class LevelOrientationTest : public BoardScene, public ::testing::WithParamInterface<OrientationCase> {};

TEST_P(LevelOrientationTest, BoardAndSolvedCopyAreTurnedAlike) {
    const OrientationCase& c = GetParam();
    Start(RowBoard("Turn", 3, {1}), {}, [&](GameConfig& config) {
        if (c.own)
            for (LevelConfig& entry : config.levelConfig.listLevelConfig)
                entry.listRotateConfig = {{*c.own, true}};
    });
    // Both are checked because tiles are matched between the board and its solved copy, each of
    // which has its own transform.
    EXPECT_LT(Angle(Board().transform()->rotation(), Euler(c.shown)), 0.01f);
    EXPECT_LT(Angle(Solved().transform()->rotation(), Euler(c.shown)), 0.01f);
}

// The last argument turns the case name into part of the test name, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Orientations, LevelOrientationTest,
    ::testing::Values(OrientationCase{"WithoutItsOwn", std::nullopt, {0.0f, 90.0f, 0.0f}},
                      OrientationCase{"ItsOwn", Vector3(0.0f, 180.0f, 0.0f), {0.0f, 180.0f, 0.0f}}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
