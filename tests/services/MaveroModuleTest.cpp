// The mediation adapter on a device, over the desktop ad network: what is shown is what is counted,
// rewards need a completed ad, and failed loads and shows reload as they should.
#include "ServicesTestSupport.h"

#include "framework/EventList.h"
#include "platform/ads/AdNetwork.h"
#include "puzzle/Game.h"
#include "services/ads/MaveroModule.h"

using namespace Kelvo;
using namespace Kelvo::Testing;

namespace {

// All durations are simulated time, chosen so that a test can step past one and stop short of
// another. Starting takes 0.5 seconds and a load 1 second, so both fit into the 2 seconds of
// BringUp.
class MaveroModuleTest : public ServicesTest {
protected:
    MaveroModuleTest() {
        Settings::Override("adnetwork.initSeconds", "0.5");
        Settings::Override("adnetwork.loadSeconds", "1");
        Settings::Override("adnetwork.interstitialSeconds", "2");
        Settings::Override("adnetwork.rewardedSeconds", "4");
    }

    // The ids stand in the order key, interstitial, banner, reward. The default key has a space on
    // each side, and the network must still start with it.
    HubScene LoadDevice(AdsPlatformConfig ids = {" house-key ", "house-inter", "house-banner",
                                                 "house-reward"}) {
        HubScene s = Load(false, [ids](ServicesController& hub) {
            hub.config.IsTestNoAnalytic = true;
            hub.config.MaveroConfig.ios = ids;
        });
        engine.Step(kFrame);
        return s;
    }
    MaveroModule& Module(ServicesController& hub) { return dynamic_cast<MaveroModule&>(hub.Ads()); }
    // Reads the stored counter for one event; an event never counted reads as 0.
    int Count(ServicesController& hub, const std::string& eventName) {
        return hub.DataNormal().GetInt("EventCount." + eventName, 0);
    }
    // Up and with both full-screen formats loaded.
    void BringUp() { engine.StepSeconds(2.0f, kFrame); }
};

TEST_F(MaveroModuleTest, BeforeTheNetworkIsUpEveryLoadAndShowFails) {
    const HubScene s = LoadDevice();
    MaveroModule& module = Module(*s.hub);
    std::vector<bool> results;
    const auto note = [&](const AdsEventArgs& r) { results.push_back(r.isSuccess); };
    // All four requests are made in the first moments after loading, well before the network's 0.5
    // seconds are over.
    module.Load(AdsEnum::INTERSTITIAL, note);
    module.Show(AdsEnum::INTERSTITIAL, note);
    module.Show(AdsEnum::REWARD, note);
    module.Load(AdsEnum::BANNER_BOTTOM, note);
    EXPECT_TRUE(results.empty()) << "never inside the call";
    engine.Step(kFrame);
    // One failure for each request, so none is lost and none is answered twice.
    EXPECT_EQ(results, (std::vector<bool>{false, false, false, false}));
    EXPECT_FALSE(module.IsLoaded(AdsEnum::BANNER_BOTTOM));
    EXPECT_EQ(s.recorder->Count(EventList::Service::INIT_AD_DONE), 0);
}

TEST_F(MaveroModuleTest, WithNoKeyTheNetworkNeverStarts) {
    const HubScene s = LoadDevice({"  ", "house-inter", "house-banner", "house-reward"});
    // Ten times the normal start time, so a network that was going to start would be up by now. A
    // key of spaces counts as no key.
    engine.StepSeconds(5.0f, kFrame);
    EXPECT_FALSE(Module(*s.hub).IsInit());
    EXPECT_FALSE(Platform::AdNetwork::IsInitialized());
    EXPECT_EQ(s.recorder->Count(EventList::Service::INIT_AD_DONE), 0);
}

TEST_F(MaveroModuleTest, AnInterstitialIsCountedWhenItWasShownAndClosedAndTheNextOneLoads) {
    const HubScene s = LoadDevice();
    BringUp();
    MaveroModule& module = Module(*s.hub);
    ASSERT_TRUE(module.IsInit());
    EXPECT_EQ(s.recorder->Count(EventList::Service::INIT_AD_DONE), 1);
    EXPECT_GT(Platform::AdNetwork::ShownBannerHeight(), 0.0f) << "the bottom banner shows once ads are up";
    ASSERT_TRUE(module.IsLoaded(AdsEnum::INTERSTITIAL));

    std::vector<std::string> calls;
    s.hub->ShowFullAds([&] { calls.push_back("close"); }, [&] { calls.push_back("shown"); },
                       [&] { calls.push_back("not shown"); });
    engine.Step(kFrame);
    EXPECT_EQ(Platform::AdNetwork::ShowingFormat(), "interstitial");
    EXPECT_EQ(Platform::AdNetwork::CloseButton(), nullptr) << "closable only after the countdown";
    // Just past the 2-second countdown set in the fixture, so the close button has appeared.
    engine.StepSeconds(2.1f, kFrame);
    Button* close = Platform::AdNetwork::CloseButton();
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(calls.empty());
    close->Press();
    engine.StepFrames(2, kFrame);
    // Both calls come only after the ad is closed, and "shown" comes first. A caller may rely on
    // that order.
    EXPECT_EQ(calls, (std::vector<std::string>{"shown", "close"}));
    EXPECT_EQ(Count(*s.hub, "show_full_ad"), 1);
    ASSERT_EQ(Pushed("rev_full_ad").size(), 1u);
    EXPECT_EQ(Pushed("rev_full_ad")[0]["ad_unit_id"], "house-inter") << "ids are trimmed";
    EXPECT_GT(Pushed("rev_full_ad")[0]["revenue"].get<double>(), 0.0);
    EXPECT_EQ(Pushed("rev_banner_ad").size(), 1u);

    EXPECT_TRUE(module.FullAdsState().isLoading) << "reloaded after it was hidden";
    // Slightly more than the 1 second a load takes, so the next ad is ready again.
    engine.StepSeconds(1.1f, kFrame);
    EXPECT_TRUE(module.IsLoaded(AdsEnum::INTERSTITIAL));
}

// The two cases lie on either side of the 4-second countdown for rewarded ads: 2.0 seconds is too
// short and 4.2 is enough.
struct RewardWatch {
    const char* name;
    float watchSeconds; // before close is pressed
    bool granted;
};
void PrintTo(const RewardWatch& c, std::ostream* os) {
    *os << c.name;
}
class RewardWatchTest : public MaveroModuleTest, public ::testing::WithParamInterface<RewardWatch> {};

TEST_P(RewardWatchTest, TheRewardNeedsTheWholeCountdownAndAnEarlyCloseAnswersNothing) {
    const HubScene s = LoadDevice();
    BringUp();
    ASSERT_TRUE(s.hub->IsRewardLoaded());
    std::vector<std::string> calls;
    s.hub->ShowRewardAds([&] { calls.push_back("reward"); }, [&] { calls.push_back("skip"); }, true);
    engine.Step(kFrame);
    ASSERT_EQ(Platform::AdNetwork::ShowingFormat(), "rewarded");
    engine.StepSeconds(GetParam().watchSeconds, kFrame);
    ASSERT_NE(Platform::AdNetwork::CloseButton(), nullptr) << "a rewarded ad can be closed at any time";
    Platform::AdNetwork::CloseButton()->Press();
    engine.StepSeconds(1.0f, kFrame);
    // An early close calls neither function, so a caller must not wait for "skip" after the ad has
    // opened. The test without network reach shows when "skip" does come.
    EXPECT_EQ(calls, GetParam().granted ? std::vector<std::string>{"reward"} : std::vector<std::string>{});
    EXPECT_EQ(Count(*s.hub, "show_reward_ad"), GetParam().granted ? 1 : 0);
    EXPECT_TRUE(Platform::AdNetwork::ShowingFormat().empty());
    // Either state is accepted, because the one second stepped since the close is about as long as
    // a load takes: the new ad may still be loading or already be there.
    EXPECT_TRUE(Module(*s.hub).RewardAdsState().isLoading || s.hub->IsRewardLoaded())
        << "reloaded after it closed";
}

INSTANTIATE_TEST_SUITE_P(Watches, RewardWatchTest,
                         ::testing::Values(RewardWatch{"ClosedEarly", 2.0f, false},
                                           RewardWatch{"WatchedToTheEnd", 4.2f, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(MaveroModuleTest, FailedLoadsAreRetriedAtMostThreeTimesPerRun) {
    // With a fill rate of 0 no load finds an ad, so each one fails.
    Settings::Override("adnetwork.fillRate", "0");
    const HubScene s = LoadDevice();
    engine.StepSeconds(20.0f, kFrame);
    MaveroModule& module = Module(*s.hub);
    EXPECT_EQ(module.LoadFullAdCount(), 3);
    EXPECT_EQ(module.LoadRewardCount(), 3);
    EXPECT_EQ(log.Count("Reload full ad after failed to load:3"), 1);
    EXPECT_EQ(log.Count("Reload full ad after failed to load:4"), 0);
    EXPECT_EQ(log.Count("Reload reward after failed to load:3"), 1);
    // The first load and its three retries make four failures at most. A fifth can only come from
    // loads that the retry limit does not count.
    EXPECT_GT(log.Count("InterstitialAd_OnAdFailedToLoad : 204"), 4)
        << "the three-second routine keeps asking";
    EXPECT_FALSE(s.hub->IsCanShowFullAds());
}

TEST_F(MaveroModuleTest, ADisplayFailureFailsTheShowAndReloads) {
    // Only the display fails, not the load, so the ad still counts as ready just before the show.
    Settings::Override("adnetwork.failure", "display");
    const HubScene s = LoadDevice();
    BringUp();
    ASSERT_TRUE(s.hub->IsCanShowFullAds());
    std::vector<std::string> calls;
    s.hub->ShowFullAds([&] { calls.push_back("close"); }, [&] { calls.push_back("shown"); },
                       [&] { calls.push_back("not shown"); });
    engine.StepFrames(3, kFrame);
    // "close" follows even though nothing was shown, so a game that continues from its close
    // callback is not left waiting.
    EXPECT_EQ(calls, (std::vector<std::string>{"not shown", "close"}));
    EXPECT_EQ(log.Count("InterstitialAd_OnAdFailedToDisplay"), 1);
    EXPECT_TRUE(Module(*s.hub).FullAdsState().isLoading);
    // A show that failed must not raise the counter.
    EXPECT_EQ(Count(*s.hub, "show_full_ad"), 0);
}

TEST_F(MaveroModuleTest, AMissingUnitIdFailsItsLoadsWithNoId) {
    // The key is good, so the network does come up and only the empty unit ids can make the loads
    // fail.
    const HubScene s = LoadDevice({"house-key", "", "", ""});
    BringUp();
    std::vector<std::string> messages;
    // A success would be noted as "done" and spoil the comparison below, so the test needs no
    // separate check for it.
    const auto note = [&](const AdsEventArgs& r) { messages.push_back(r.isSuccess ? "done" : r.message); };
    for (AdsEnum type : {AdsEnum::BANNER_BOTTOM, AdsEnum::INTERSTITIAL, AdsEnum::REWARD})
        Module(*s.hub).Load(type, note);
    engine.Step(kFrame);
    EXPECT_EQ(messages, (std::vector<std::string>(3, "Empty ads ID")));
}

TEST_F(MaveroModuleTest, WithoutNetworkReachTheFullScreenAdsCountAsNotLoaded) {
    Settings::Override("adnetwork.reachable", "false");
    const HubScene s = LoadDevice();
    BringUp();
    EXPECT_FALSE(s.hub->IsCanShowFullAds());
    EXPECT_FALSE(s.hub->IsRewardLoaded());
    std::vector<std::string> calls;
    s.hub->ShowRewardAds([&] { calls.push_back("reward"); }, [&] { calls.push_back("skip"); }, true);
    engine.Step(kFrame);
    // The player gets an answer within a frame, so the game can react instead of waiting for an ad
    // that will not open.
    EXPECT_EQ(calls, std::vector<std::string>{"skip"});
}

TEST_F(MaveroModuleTest, RevenueOfAnUnknownAdUnitIsPushedAsRev) {
    const HubScene s = LoadDevice();
    BringUp();
    // Goes straight to the network and past the module, so the unit id matches none of the
    // module's own. The module still has to hear about its revenue.
    Platform::AdNetwork::LoadInterstitial("someone-elses-unit");
    engine.StepSeconds(1.1f, kFrame);
    Platform::AdNetwork::ShowInterstitial("someone-elses-unit");
    // The ad is never closed here: two frames after the show are enough for the revenue to be
    // pushed.
    engine.StepFrames(2, kFrame);
    const auto rev = Pushed("rev");
    ASSERT_EQ(rev.size(), 1u);
    EXPECT_EQ(rev[0]["ad_unit_id"], "someone-elses-unit");
    EXPECT_EQ(rev[0]["network_name"], "Kelvo House Ads");
    EXPECT_TRUE(rev[0].contains("count") && rev[0].contains("Dx") && rev[0].contains("Dy"));
}

} // namespace
