// Around a won level: the background's animations stand frozen while the level is played and run at
// three times their speed once the water reaches the finish; birds come in threes and are replaced
// with every level.
#include "presentation/AnimalComponent.h"
#include "puzzle/BoardTestScene.h"

using namespace Kelvo;
using namespace Kelvo::Testing;

namespace {

using WinEndingTest = BoardScene;

// A background with one spinning object, registered under the board's background path.
void RegisterSpinningBackground(const std::string& name) {
    Resources::RegisterTemplate("levels_environments/" + name, [] {
        auto* root = GameObject::Create("Bg");
        auto* spinner = GameObject::Create("Spinner", root->transform());
        auto* anim = spinner->AddComponent<Animation>();
        AnimCurve turn;
        turn.target = spinner->transform();
        turn.property = AnimProperty::LocalPosition;
        turn.smooth = false;
        turn.keys = {{0.0f, Vector4(0, 0, 0, 0)}, {10.0f, Vector4(10, 0, 0, 0)}};
        anim->AddClip({"Slide", 10.0f, AnimWrap::Loop, {turn}});
        return root;
    });
}

TEST_F(WinEndingTest, BackgroundAnimationsWaitForTheWinThenPlayThreeTimesAsFast) {
    RegisterSpinningBackground("bgslide");
    Start(RowBoard("BgSlide", 3, {1}));
    ASSERT_TRUE(Group().bgObj);
    Transform* spinner = Group().bgObj->transform()->children().front();
    Animation* anim = spinner->gameObject()->GetComponent<Animation>();
    ASSERT_NE(anim, nullptr);
    StepSeconds(1.0f);
    EXPECT_FALSE(anim->playAutomatically);
    EXPECT_FLOAT_EQ(anim->states().front().speed, 0.0f);
    EXPECT_FLOAT_EQ(spinner->localPosition().x, 0.0f);
    ASSERT_TRUE(Tap(Tile(1, 0)));
    ASSERT_TRUE(StepUntil([&] { return game().isShowWin; }));
    const float x0 = spinner->localPosition().x;
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(anim->states().front().speed, 3.0f);
    EXPECT_NEAR(spinner->localPosition().x - x0, 3.0f, 0.1f);
}

TEST_F(WinEndingTest, ThreeBirdsPerLevelEachFlyingAcrossAndWaitingWhereItLands) {
    game().isHaveFlyingBird = true;
    Start(RowBoard("Birds", 3, {1}));
    ASSERT_EQ(Group().m_ListBrid.size(), 3u);
    std::vector<Ref<AnimalComponent>> first = Group().m_ListBrid;
    for (const auto& bird : first) {
        EXPECT_FALSE(bird->m_IsMoving);
        EXPECT_GE(bird->m_NextTimeStart, 2.0f);
        EXPECT_LE(bird->m_NextTimeStart, 8.0f);
    }
    AnimalComponent& bird = *first.front();
    bird.StartFly();
    EXPECT_NEAR(std::fabs(bird.m_SpawnPos.x), 6.0f, 1e-5f);
    EXPECT_FLOAT_EQ(bird.m_TargetPos.x, -bird.m_SpawnPos.x);
    EXPECT_FLOAT_EQ(bird.m_SpawnPos.z, 4.0f);
    EXPECT_GE(bird.m_Speed, 0.75f);
    EXPECT_LE(bird.m_Speed, 1.5f);
    EXPECT_FLOAT_EQ(bird.m_Anim->GetFloat(AnimalComponent::SPEED()), bird.m_Speed);
    // Never past the target; once within 0.1 it waits again where it is.
    for (int f = 0; f < 60 * 20 && bird.m_IsMoving; ++f)
        bird.OnUpdate(kDt);
    EXPECT_FALSE(bird.m_IsMoving);
    EXPECT_LT(glm::distance(bird.transform()->localPosition(), bird.m_TargetPos), 0.1f);
    // The next level replaces the birds.
    Group().StartLevel();
    Step();
    EXPECT_EQ(Group().m_ListBrid.size(), 3u);
    for (const auto& old : first)
        EXPECT_FALSE(old);
}

} // namespace
