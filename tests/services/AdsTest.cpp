/*
 * Runs the hub's ad calls against an ad network with scripted answers and checks the callbacks,
 * events and saved counters that follow. A test loads the hub, swaps in the fake network, makes a
 * request and then runs a frame, because results come back through the work queue and not inside
 * the call. Some tests use the placeholder or a device without a network instead, and the last one
 * checks only the banner's height calculation.
 */
#include "ServicesTestSupport.h"

#include "framework/EventList.h"
#include "puzzle/Game.h"
#include "services/ads/AdsMock.h"

using namespace Kelvo;
using namespace Kelvo::Testing;

namespace {

// An ad network whose answers the test sets; results come back through the work queue like a real one's.
class FakeAds final : public IAdsService {
public:
    // A test can change these flags and results after the hub has taken the object, because
    // UseFakeAds returns a reference to it.
    bool interstitialLoaded = true;
    bool rewardLoaded = true;
    AdsEventArgs interstitialResult = AdsEventArgs::DONE;
    AdsEventArgs rewardResult = AdsEventArgs::DONE_NO_SKIP;
    // Loads are only counted per type, while shows are kept in order, so a test can tell which ad
    // came first.
    std::map<AdsEnum, int> loads;
    std::vector<AdsEnum> shows;

    std::string GetInfo(AdsEnum) override { return "FakeAds"; }
    bool IsAcceptGDPR() override { return true; }
    // Reports success but leaves the loaded flags alone, so a load requested by the hub cannot
    // make an ad available that the test wants missing.
    void Load(AdsEnum type, AdsCallback callback) override {
        ++loads[type];
        AdsStateData::SafeInvoke(callback, AdsEventArgs::DONE);
    }
    void Show(AdsEnum type, AdsCallback callback) override {
        shows.push_back(type);
        // Anything other than a rewarded ad, banners included, answers with the interstitial's
        // result.
        AdsStateData::SafeInvoke(callback, type == AdsEnum::REWARD ? rewardResult : interstitialResult);
    }
    void SetOnClick(AdsEnum, std::function<void()>) override {}
    bool IsLoaded(AdsEnum type) override {
        // Types without a flag, such as the banner, count as loaded.
        return type == AdsEnum::REWARD         ? rewardLoaded
               : type == AdsEnum::INTERSTITIAL ? interstitialLoaded
                                               : true;
    }
    void Hide(AdsEnum) override {}
    double GetEcpm(AdsEnum) override { return 0.0; }
    float GetBannerHeight() override { return 50.0f; }
};

class AdsTest : public ServicesTest {
protected:
    // On a device, with the logging analytics back end so that pushed events can be read back.
    HubScene LoadDevice() {
        HubScene s = Load(false, [](ServicesController& hub) { hub.config.IsTestNoAnalytic = true; });
        engine.Step(kFrame);
        return s;
    }
    FakeAds& UseFakeAds(ServicesController& hub) {
        auto fake = std::make_unique<FakeAds>();
        // Taken before the move, since fake is empty afterwards. The hub owns the object, so the
        // reference is good only as long as the hub keeps this service.
        FakeAds& ref = *fake;
        hub.SetAds(std::move(fake));
        return ref;
    }
    // Reads the hub's saved counter for the event; one that was not counted yet gives 0.
    int Count(ServicesController& hub, const std::string& eventName) {
        return hub.DataNormal().GetInt("EventCount." + eventName, 0);
    }
};

TEST_F(AdsTest, TheFirstLevelEndOfARunTriesAnInterstitialAndLaterOnesWaitForThePacing) {
    const HubScene s = LoadDevice();
    UseFakeAds(*s.hub);
    // A delay of a million seconds cannot pass during the test, so the second level end is held
    // back. The first shows an ad all the same, because no interstitial has been shown in this
    // run.
    Pool::Get<Kelvo::Game>()->timeDelayFullAds = 1.0e6f;

    for (int end = 1; end <= 2; ++end) {
        EventController::RaiseEvent(EventList::GamePlay::END_LEVEL_ADS);
        EXPECT_EQ(s.recorder->Count(EventList::GamePlay::NEW_GAME), end - 1) << "never inside the call";
        engine.Step(kFrame);
        // The next level starts whether or not an ad was shown: NEW_GAME follows the level ends,
        // while the ad counter stays at 1.
        EXPECT_EQ(s.recorder->Count(EventList::GamePlay::NEW_GAME), end);
        EXPECT_EQ(Count(*s.hub, "show_full_ad"), 1) << "level end " << end;
    }

    Pool::Get<Kelvo::Game>()->timeDelayFullAds = 2.0f;
    // Just over the new delay of 2 seconds, so the third level end may show an ad again.
    engine.StepSeconds(2.1f);
    EventController::RaiseEvent(EventList::GamePlay::END_LEVEL_ADS);
    engine.Step(kFrame);
    EXPECT_EQ(s.recorder->Count(EventList::GamePlay::NEW_GAME), 3);
    EXPECT_EQ(Count(*s.hub, "show_full_ad"), 2);
}

TEST_F(AdsTest, AnInterstitialThatFailsStillStartsTheNextLevelAndStartsNoPacing) {
    const HubScene s = LoadDevice();
    FakeAds& ads = UseFakeAds(*s.hub);
    ads.interstitialResult = AdsEventArgs::FAIL;
    Pool::Get<Kelvo::Game>()->timeDelayFullAds = 30.0f;

    EventController::RaiseEvent(EventList::GamePlay::END_LEVEL_ADS);
    engine.Step(kFrame);
    EventController::RaiseEvent(EventList::GamePlay::END_LEVEL_ADS);
    engine.Step(kFrame);
    EXPECT_EQ(s.recorder->Count(EventList::GamePlay::NEW_GAME), 2);
    // Both level ends reach the network although the delay is 30 seconds, because a failed show
    // does not start the wait. The counter stays at 0 for the same reason: only a successful show
    // is counted.
    EXPECT_EQ(ads.shows.size(), 2u);
    EXPECT_EQ(Count(*s.hub, "show_full_ad"), 0);
}

struct RewardCase {
    const char* name;
    bool rewardLoaded;
    bool fallback;
    AdsEventArgs rewardResult;
    AdsEventArgs interstitialResult;
    const char* outcome; // "close" grants the reward, "skip" does not
    int rewardedShown;
    int interstitialsShown;
};
// GoogleTest finds this function through the argument's type and prints the case's name instead of
// its raw bytes.
void PrintTo(const RewardCase& c, std::ostream* os) {
    *os << c.name;
}

class RewardTest : public AdsTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardTest, ARewardedRequestEndsInExactlyOneCallbackOnALaterFrame) {
    const RewardCase& c = GetParam();
    const HubScene s = LoadDevice();
    FakeAds& ads = UseFakeAds(*s.hub);
    ads.rewardLoaded = c.rewardLoaded;
    ads.rewardResult = c.rewardResult;
    ads.interstitialResult = c.interstitialResult;
    Pool::Get<ServiceData>()->isInterFallbackForReward = c.fallback;

    std::vector<std::string> calls;
    // Both callbacks write into one list, so comparing it with a single outcome also catches a
    // callback that runs twice and a request that ends in both.
    s.hub->ShowRewardAds([&] { calls.push_back("close"); }, [&] { calls.push_back("skip"); }, false);
    EXPECT_TRUE(calls.empty());
    engine.StepFrames(2);
    EXPECT_EQ(calls, std::vector<std::string>{c.outcome});
    EXPECT_EQ(Count(*s.hub, "show_reward_ad"), c.rewardedShown);
    EXPECT_EQ(Count(*s.hub, "show_full_ad"), c.interstitialsShown);
}

// The interstitial stands in only when no rewarded ad is loaded: in ShowFailed the fallback is on,
// but an ad was loaded and failed, so the request ends in "skip" with nothing counted. A fallback
// that was shown grants the reward and counts as an interstitial.
INSTANTIATE_TEST_SUITE_P(
    Requests, RewardTest,
    ::testing::Values(
        RewardCase{"Watched", true, false, AdsEventArgs::DONE_NO_SKIP, AdsEventArgs::DONE, "close", 1, 0},
        RewardCase{"Skipped", true, false, AdsEventArgs::DONE_SKIP, AdsEventArgs::DONE, "skip", 1, 0},
        RewardCase{"ShowFailed", true, true, AdsEventArgs::FAIL_NOT_LOADED, AdsEventArgs::DONE, "skip", 0, 0},
        RewardCase{"FallbackShown", false, true, AdsEventArgs::DONE_NO_SKIP, AdsEventArgs::DONE, "close", 0,
                   1},
        RewardCase{"FallbackFailed", false, true, AdsEventArgs::DONE_NO_SKIP, AdsEventArgs::FAIL, "skip", 0,
                   0},
        RewardCase{"NoneReady", false, false, AdsEventArgs::DONE_NO_SKIP, AdsEventArgs::DONE, "skip", 0, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(AdsTest, AWatchedRewardedAdCanRestartTheInterstitialPacing) {
    const HubScene s = LoadDevice();
    UseFakeAds(*s.hub);
    Pool::Get<Kelvo::Game>()->timeDelayFullAds = 30.0f;
    // The last argument asks for the pacing to restart. Both callbacks are null, which the hub has
    // to accept.
    s.hub->ShowRewardAds(nullptr, nullptr, true);
    engine.Step(kFrame);
    // Returns false while the wait that the rewarded ad began is still running, and true once 30.1
    // seconds have passed.
    EXPECT_FALSE(s.hub->ShowFullAdsWithTime(30.0f, nullptr, nullptr));
    engine.StepSeconds(30.1f);
    EXPECT_TRUE(s.hub->ShowFullAdsWithTime(30.0f, nullptr, nullptr));
}

TEST_F(AdsTest, TheFiftiethInterstitialAndTheFifteenthRewardedAdAreMarkedOnce) {
    const HubScene s = LoadDevice();
    UseFakeAds(*s.hub);
    // Starting at 48 and 13, the three rounds count 49, 50, 51 and 14, 15, 16. Each milestone is
    // passed in the middle round, so a mark repeated in the round after it would be noticed.
    s.hub->DataNormal().SetInt("EventCount.show_full_ad", 48);
    s.hub->DataNormal().SetInt("EventCount.show_reward_ad", 13);
    for (int i = 0; i < 3; ++i) {
        s.hub->ShowFullAds(nullptr, nullptr, nullptr);
        s.hub->ShowRewardAds(nullptr, nullptr, false);
        engine.Step(kFrame);
    }
    EXPECT_EQ(Count(*s.hub, "show_full_ad"), 51);
    EXPECT_EQ(Count(*s.hub, "show_reward_ad"), 16);
    EXPECT_EQ(Pushed("inter_50").size(), 1u);
    EXPECT_EQ(Pushed("reward_15").size(), 1u);
    // The event carries the running total, including the show it reports.
    EXPECT_EQ(Pushed("show_full_ad").back()["count"], 51);
}

TEST_F(AdsTest, ReadyAdsShowTheBannerAndAreLoadedEveryThreeSeconds) {
    const HubScene s = Load(); // in the development environment the placeholder ads are ready at once
    FakeAds& ads = UseFakeAds(*s.hub);
    // 6.5 seconds hold two full intervals, ending at 3 and 6 seconds, hence two loads of each
    // type.
    engine.StepSeconds(6.5f);
    EXPECT_EQ(ads.loads[AdsEnum::INTERSTITIAL], 2);
    EXPECT_EQ(ads.loads[AdsEnum::REWARD], 2);

    // Raising the event again restarts the loading routine, which loads at once and brings the
    // interstitial count to 3.
    EventController::RaiseEvent(EventList::Service::INIT_AD_DONE);
    EXPECT_EQ(ads.loads[AdsEnum::BANNER_BOTTOM], 1);
    EXPECT_EQ(ads.shows, std::vector<AdsEnum>{AdsEnum::BANNER_BOTTOM});
    EXPECT_EQ(ads.loads[AdsEnum::INTERSTITIAL], 3); // one routine, restarted
}

TEST_F(AdsTest, ThePlaceholderAnswersOnALaterFrameAndShowsNothingItHasNotLoaded) {
    const HubScene s = LoadDevice();
    AdsMock empty(false);
    AdsMock loaded(true);
    std::vector<bool> results;
    // Each placeholder adds its load result and then its show result, so the list holds two
    // failures from the empty one and then two successes from the loaded one.
    for (AdsMock* mock : {&empty, &loaded}) {
        mock->Load(AdsEnum::INTERSTITIAL, [&](const AdsEventArgs& r) { results.push_back(r.isSuccess); });
        mock->Show(AdsEnum::REWARD,
                   [&](const AdsEventArgs& r) { results.push_back(r.isSuccess && !r.isSkip); });
    }
    EXPECT_TRUE(results.empty());
    engine.Step(kFrame);
    EXPECT_EQ(results, (std::vector<bool>{false, false, true, true}));
    EXPECT_FALSE(empty.IsLoaded(AdsEnum::REWARD));
}

TEST_F(AdsTest, OnADeviceWithNoAdNetworkEveryShowFailsAndNothingIsCounted) {
    // No SDK key configured: the adapter replaces the placeholder but never comes up.
    const HubScene s = LoadDevice();
    // No delay and an allowed fallback rule out the other reasons for not showing an ad, so only
    // the absent network is left.
    Pool::Get<Kelvo::Game>()->timeDelayFullAds = 0.0f;
    Pool::Get<ServiceData>()->isInterFallbackForReward = true;
    int granted = 0;
    for (int end = 1; end <= 3; ++end) {
        EventController::RaiseEvent(EventList::GamePlay::END_LEVEL_ADS);
        s.hub->ShowRewardAds([&] { ++granted; }, nullptr, true);
        engine.StepFrames(2);
    }
    // Players still move on to the next level, but get no reward.
    EXPECT_EQ(s.recorder->Count(EventList::GamePlay::NEW_GAME), 3);
    EXPECT_EQ(granted, 0);
    EXPECT_EQ(Count(*s.hub, "show_full_ad"), 0);
    EXPECT_EQ(Count(*s.hub, "show_reward_ad"), 0);
}

// The height is pixels * referenceHeight / screenHeight, held between 100 and 200. 90 pixels on a
// screen 640 high give 180; on one 800 high, 150 give 240, cut to 200, and 30 give 48, raised to
// 100. A screen height of 0 gives the upper limit.
TEST_F(AdsTest, TheBannerStripStaysBetweenOneAndTwoHundredUnits) {
    struct Case {
        float pixels, referenceHeight, screenHeight, expected;
    };
    for (const Case c : {Case{50.0f, 1280.0f, 1280.0f, 100.0f}, Case{150.0f, 1280.0f, 1280.0f, 150.0f},
                         Case{150.0f, 1280.0f, 800.0f, 200.0f}, Case{30.0f, 1280.0f, 800.0f, 100.0f},
                         Case{90.0f, 1280.0f, 640.0f, 180.0f}, Case{50.0f, 1280.0f, 0.0f, 200.0f}})
        EXPECT_FLOAT_EQ(AdsController::ScaledBannerHeight(c.pixels, c.referenceHeight, c.screenHeight),
                        c.expected)
            << c.pixels << " px on a screen " << c.screenHeight << " high";
}

} // namespace
