// The moving level intros on a real board (tiles hang, then drop or rise one after another, with a
// dust puff on landing) and the cloud cover's emitter.
#include "presentation/CloudsParticles.h"
#include "puzzle/BoardTestScene.h"

using namespace Kelvo;
using namespace Kelvo::Testing;

namespace {

using LevelIntroTest = BoardScene;

int DustUnder(const BaseGrid* tile) {
    int n = 0;
    for (const Transform* c : tile->transform()->children())
        n += c->gameObject()->name().starts_with("Dust") ? 1 : 0;
    return n;
}

TEST_F(LevelIntroTest, TilesDropOrRiseOneAfterAnotherAndLandWhereTheyRest) {
    Start(RowBoard("Intro", 4), {}, [](GameConfig& c) { c.levelIntroConfig.delayTime = 0.1f; });
    for (const LevelIntroType intro : {LevelIntroType::DropDown, LevelIntroType::MoveUp}) {
        SCOPED_TRACE(static_cast<int>(intro));
        game().levelIntro = intro;
        Group().StartLevel();
        const LevelIntroConfig& cfg = Pool::Get<GameConfig>()->levelIntroConfig;
        std::vector<Ref<BaseGrid>> tiles = Board().listGrid;
        ASSERT_EQ(tiles.size(), 4u);
        // Every tile hangs above its place until its turn: tile k starts (k + 1) x delay in.
        for (const auto& t : tiles)
            EXPECT_NEAR(t->transform()->localPosition().y - t->m_BasePos.y, LevelObject::kIntroLift, 1e-4f);
        std::vector<bool> dusted(tiles.size(), false);
        const auto stepWatchingDust = [&](float seconds) {
            for (int f = 0; f < static_cast<int>(seconds / kDt); ++f) {
                Step();
                for (std::size_t i = 0; i < tiles.size(); ++i)
                    dusted[i] = dusted[i] || DustUnder(tiles[i].Get()) > 0;
            }
        };
        stepWatchingDust(cfg.delayTime * 2.5f);
        // The first is under way (dropping, or rising from 5 below); the last still hangs.
        EXPECT_LT(tiles[0]->transform()->localPosition().y - tiles[0]->m_BasePos.y,
                  LevelObject::kIntroLift - 1.0f);
        EXPECT_NEAR(tiles[3]->transform()->localPosition().y - tiles[3]->m_BasePos.y, LevelObject::kIntroLift,
                    1e-4f);
        stepWatchingDust(cfg.delayTime * 5.0f + std::max(cfg.dropDownTime, cfg.moveUpTime) + 0.1f);
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            EXPECT_NEAR(glm::distance(tiles[i]->transform()->localPosition(), tiles[i]->m_BasePos), 0.0f,
                        1e-4f);
            // A dropped tile raises dust where it lands; a rising one does not.
            EXPECT_EQ(dusted[i], intro == LevelIntroType::DropDown) << i;
        }
    }
}

TEST_F(LevelIntroTest, CloudsEmitAtAMultipleOfTheirRateStopOnTimeAndReportAClearSky) {
    Start(RowBoard("Clouds", 2));
    auto* clouds = Pool::Get<CloudsParticles>();
    ASSERT_NE(clouds, nullptr);
    ASSERT_TRUE(clouds->ps);
    const float stock = clouds->stockEmissionRate;
    int clear = 0;
    clouds->SkyBecomeClear = [&] { ++clear; };
    clouds->OnRestart(4.0f, 0.5f, 3.0f);
    EXPECT_FLOAT_EQ(clouds->ps->emissionRate, stock * 4.0f);
    EXPECT_FLOAT_EQ(clouds->ps->startSpeed, 3.0f);
    StepSeconds(0.4f);
    EXPECT_TRUE(clouds->ps->isEmitting());
    EXPECT_GT(clouds->ps->particleCount(), CloudsParticles::kClearCount);
    StepSeconds(0.2f);
    EXPECT_FALSE(clouds->ps->isEmitting());
    EXPECT_EQ(clear, 0); // still overcast
    ASSERT_TRUE(StepUntil([&] { return clear > 0; }, 600));
    EXPECT_LE(clouds->ps->particleCount(), CloudsParticles::kClearCount);
    // A restart cancels the pending stop and makes a new one.
    clouds->OnRestart(1.0f, 1.0f);
    clouds->OnRestart(1.0f, 2.0f);
    StepSeconds(1.5f);
    EXPECT_TRUE(clouds->ps->isEmitting());
}

} // namespace
