// The keyframed animation player: curves on transforms and materials, wrap modes, speed and freeze.
#include "platform/Platform.h"

#include <gtest/gtest.h>

using namespace Kelvo::Platform;

namespace {

AnimCurve Keys(Transform* t, AnimProperty property, std::initializer_list<std::pair<float, float>> keys) {
    AnimCurve c;
    c.target = t;
    c.property = property;
    c.smooth = false;
    for (const auto& [time, x] : keys)
        c.keys.push_back({time, Vector4(x, 0, 0, 0)});
    return c;
}

TEST(Animation, ClipsPlayAtTheirStatesSpeedInEachWrapModeAndFreezeAtSpeedZero) {
    const struct {
        AnimWrap wrap;
        float speed;
        float seconds;
        float x;
        bool playing;
    } cases[] = {
        {AnimWrap::Loop, 1.0f, 0.5f, 1.0f, true},     // half way up
        {AnimWrap::Loop, 1.0f, 1.25f, 0.5f, true},    // round again
        {AnimWrap::Loop, 3.0f, 0.5f, 1.0f, true},     // three times as fast: 1.5 s in
        {AnimWrap::Once, 1.0f, 1.5f, 2.0f, false},    // stays on its last key and ends
        {AnimWrap::PingPong, 1.0f, 1.5f, 1.0f, true}, // on the way back
        {AnimWrap::Loop, 0.0f, 1.0f, 0.0f, true},     // frozen where it stands
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.wrap) << " x" << c.speed << " " << c.seconds);
        Engine engine;
        auto* go = GameObject::Create("Mover");
        auto* anim = go->AddComponent<Animation>();
        anim->playAutomatically = false;
        AnimClip clip{"Move",
                      1.0f,
                      c.wrap,
                      {Keys(go->transform(), AnimProperty::LocalPosition, {{0.0f, 0.0f}, {1.0f, 2.0f}})}};
        // Two keys over one second, from 0 to 2 along x.
        anim->AddClip(std::move(clip));
        anim->State("Move")->speed = c.speed;
        ASSERT_TRUE(anim->Play());
        engine.StepSeconds(c.seconds, 1.0f / 60.0f);
        EXPECT_NEAR(go->transform()->localPosition().x, c.x, 0.05f);
        EXPECT_EQ(anim->IsPlaying(), c.playing);
    }
}

TEST(Animation, MaterialCurvesColourTheRenderersOwnMaterialAndUnknownClipsDoNotPlay) {
    Engine engine;
    auto shared = std::make_shared<Material>();
    shared->SetColor("_Color", {1, 1, 1, 1});
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B");
    for (GameObject* go : {a, b})
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(shared);
    auto* anim = a->AddComponent<Animation>();
    AnimCurve fade;
    fade.renderer = a->GetComponent<MeshRenderer>();
    fade.property = AnimProperty::MaterialColor;
    fade.materialProperty = "_Color";
    fade.smooth = false;
    fade.keys = {{0.0f, Vector4(1, 1, 1, 1)}, {1.0f, Vector4(1, 0, 0, 0)}};
    anim->AddClip({"Fade", 1.0f, AnimWrap::Once, {fade}});
    EXPECT_FALSE(anim->Play("Missing"));
    ASSERT_TRUE(anim->Play());
    engine.StepSeconds(0.5f, 1.0f / 60.0f);
    const Color c = a->GetComponent<MeshRenderer>()->sharedMaterial()->GetColor("_Color");
    EXPECT_NEAR(c.g, 0.5f, 0.05f);
    EXPECT_NEAR(c.a, 0.5f, 0.05f);
    // The other renderer keeps the shared material untouched.
    EXPECT_FLOAT_EQ(b->GetComponent<MeshRenderer>()->sharedMaterial()->GetColor("_Color").g, 1.0f);
}

} // namespace
