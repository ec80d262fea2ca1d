// The consent screen before the first start: the game waits for it, the ad network's knowledge of
// the region decides whether the player is asked, and an accepted consent is never asked again.
#include "ServicesTestSupport.h"

#include "framework/EventList.h"
#include "platform/ads/AdNetwork.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/consent/ConsentController.h"
#include "services/location/UserLocationIP.h"
#include "ui/InterfaceBuilder.h"

using namespace Kelvo;
using namespace Kelvo::Testing;

namespace {

class ConsentTest : public ServicesTest {
protected:
    ConsentTest() {
        Settings::Override("adnetwork.initSeconds", "0.5");
        // Catches the command that would open a web page, so no browser starts and the test can
        // compare its arguments. Returning true plays a launch that worked.
        Device::SetLauncher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        });
    }

    // A start of the game on a device whose ad network knows the region as `region`.
    HubScene Start(const std::string& region, const std::string& key = "house-key") {
        // Set before Load, so the region is in place whenever the scene first asks for it.
        Settings::Override("adnetwork.consentRegion", region);
        HubScene s = Load(
            false,
            [key](ServicesController& hub) {
                hub.config.IsTestNoAnalytic = true;
                // The key goes into the iOS settings. An empty or blank one plays a build without
                // an SDK key.
                hub.config.MaveroConfig.ios.appID = key;
            },
            [this](Transform*) { consent = BuildConsentOverlay(); });
        // One frame runs before the scene is handed over, so a test first looks at the overlay
        // after an update.
        engine.Step(kFrame);
        return s;
    }
    // The canvas is also active while the spinner turns, so it alone does not prove that the
    // player is being asked. The panel must be up and the spinner gone as well.
    bool PanelShown() const {
        return consent->canvasConsent->activeSelf() && consent->panelConsent->activeSelf() &&
               !consent->loadingObj->activeSelf();
    }
    bool Started(const HubScene& s) const { return s.hub->isInitAwake; }

    // Replaced by each Start, so after a restart the tests look at the new overlay and not the old
    // one.
    Ref<ConsentController> consent;
    std::vector<std::vector<std::string>> launched;
};

TEST_F(ConsentTest, WhereTheDialogAppliesThePlayerIsAskedAndTheGameWaitsUntilAccept) {
    HubScene s = Start("applies");
    EXPECT_TRUE(consent->canvasConsent->activeSelf());
    EXPECT_TRUE(consent->loadingObj->activeSelf()) << "spinning while the network starts";
    const float before = consent->SpinAngle();
    // 0.2 seconds is still inside the 0.5 the network needs, so the spinner is certain to be
    // turning for the whole measurement.
    engine.StepSeconds(0.2f, kFrame);
    EXPECT_NEAR(consent->SpinAngle() - before, 0.2f * ConsentController::kSpinDegreesPerSecond, 3.0f);
    // Brings the total to just over 0.7 seconds, past the network's 0.5, so its answer about the
    // region is in.
    engine.StepSeconds(0.5f, kFrame);
    ASSERT_TRUE(PanelShown());
    EXPECT_FALSE(Started(s));
    EXPECT_TRUE(s.recorder->heard.empty()) << "no event reaches anyone before consent";

    consent->btnConsentURL->Press();
    EXPECT_EQ(launched,
              (std::vector<std::vector<std::string>>{{"xdg-open", "https://kelvo.example/privacy-policy"}}));
    EXPECT_TRUE(PanelShown()) << "the privacy page leaves the panel up";
    // Reading the policy must not be stored as acceptance.
    EXPECT_FALSE(PlayerPrefs::HasKey(IS_ACCEPT_CONSENT));

    // The press itself closes the overlay, starts the hub and stores the consent, as the checks
    // before the next frame show. Events are looked for only after one more frame.
    consent->btnAccept->Press();
    EXPECT_FALSE(consent->canvasConsent->activeSelf());
    EXPECT_TRUE(Started(s));
    EXPECT_EQ(PlayerPrefs::GetInt(IS_ACCEPT_CONSENT), 1);
    engine.Step(kFrame);
    EXPECT_FALSE(s.recorder->heard.empty());

    // The next start goes straight to the game, even where the dialog applies.
    Restart();
    // The region is the same as before, so only the stored consent can explain why the dialog
    // stays away.
    s = Start("applies");
    EXPECT_FALSE(consent->canvasConsent->activeSelf());
    EXPECT_TRUE(Started(s));
}

// One row of the region table. The wait is the longest time the game gives the network to answer;
// every row is run for 1.2 seconds, so a wait of 1 expires and a wait of 10 does not.
struct Region {
    const char* name;
    const char* region;
    const char* key;
    const char* waitSeconds;
    bool askedAfterWait; // else consent is recorded without asking
};
void PrintTo(const Region& r, std::ostream* os) {
    *os << r.name;
}
// ConsentTest already derives from the GoogleTest base class, so only the parameter interface is
// added. TestWithParam would bring in that base a second time.
class ConsentRegionTest : public ConsentTest, public ::testing::WithParamInterface<Region> {};

TEST_P(ConsentRegionTest, TheNetworksAnswerDecidesWhetherThePlayerIsAsked) {
    const Region& r = GetParam();
    Settings::Override("consent.waitSeconds", r.waitSeconds);
    // The row's name is the switch here: renaming NetworkNeverAnswers in the table would turn its
    // network back on.
    Settings::Override("adnetwork.enabled", std::string(r.name) == "NetworkNeverAnswers" ? "false" : "true");
    const HubScene s = Start(r.region, r.key);
    engine.StepSeconds(1.2f, kFrame);
    // These three checks describe one choice: either the player is asked, the game waits and
    // nothing is stored, or the game starts with consent stored.
    EXPECT_EQ(PanelShown(), r.askedAfterWait);
    EXPECT_EQ(Started(s), !r.askedAfterWait);
    EXPECT_EQ(PlayerPrefs::HasKey(IS_ACCEPT_CONSENT), !r.askedAfterWait);
}

// Only a clear "notApplies" from a network that has a key and answers skips the question. An
// unknown region, a blank key and an expired wait all lead to asking, even where the region
// setting says the dialog does not apply.
INSTANTIATE_TEST_SUITE_P(Regions, ConsentRegionTest,
                         ::testing::Values(Region{"DoesNotApply", "notApplies", "house-key", "10", false},
                                           Region{"Unknown", "unknown", "house-key", "10", true},
                                           Region{"NoSdkKey", "notApplies", " ", "10", true},
                                           Region{"NetworkNeverAnswers", "notApplies", "house-key", "1",
                                                  true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ConsentTest, WithoutAKeyTheErrorIsLogged) {
    // The returned scene is dropped at the end of this statement, so the error has to be logged
    // during the load or the first frame.
    Start("notApplies", "");
    EXPECT_EQ(log.Count("Mavero ID null, cannot init SDK for Consent"), 1);
}

// ---- location ----------------------------------------------------------------------------------

class LocationTest : public ServicesTest {};

TEST_F(LocationTest, TheRegionTableHoldsEightRegionsWithTheirCountsInOrder) {
    const HubScene s = Load(false);
    // A cast to a reference throws if the hub hands out another type, so the test fails here
    // instead of going on with the wrong object.
    auto& location = dynamic_cast<UserLocationIP&>(s.hub->Location());
    std::vector<std::pair<std::string, std::size_t>> counts;
    for (const auto& [region, codes] : location.RegionDB())
        counts.emplace_back(region, codes.size());
    // Order is compared as well as size, because a country listed in two regions belongs to the
    // earlier one.
    EXPECT_EQ(counts, (std::vector<std::pair<std::string, std::size_t>>{{"gdpr", 29},
                                                                        {"europe", 43},
                                                                        {"oceania", 15},
                                                                        {"africa", 53},
                                                                        {"asia", 37},
                                                                        {"north america", 30},
                                                                        {"south america", 15},
                                                                        {"middle east", 13}}));
    std::vector<std::string> gdpr;
    for (const auto& [code, name] : location.RegionDB()[0].second)
        gdpr.push_back(code);
    std::vector<std::string> expected = {"ch", "ee", "cz", "at", "ie", "gr", "nl", "pt", "lv", "lt",
                                         "lu", "es", "it", "ro", "pl", "be", "fr", "bg", "dk", "hr",
                                         "de", "hu", "fi", "cy", "sk", "mt", "si", "se", "gb"};
    // The table gives its codes in alphabetical order, so the list above is sorted to match and
    // can be written in any order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(gdpr, expected);
}

TEST_F(LocationTest, ACountryBelongsToTheFirstRegionInTableOrderThatHoldsIt) {
    const HubScene s = Load(false);
    auto& location = dynamic_cast<UserLocationIP&>(s.hub->Location());
    // "DE" must find the same entry as "de", so case does not matter. An unknown code and an empty
    // one both give an empty region.
    const std::pair<const char*, const char*> cases[] = {{"DE", "gdpr"},
                                                         {"NO", "europe"},
                                                         {"US", "north america"},
                                                         {"zz", ""},
                                                         {"", ""},
                                                         {"am", "europe"},
                                                         {"ge", "europe"},
                                                         {"na", "africa"},
                                                         {"gd", "north america"},
                                                         {"jp", "asia"},
                                                         {"br", "south america"},
                                                         {"ae", "middle east"},
                                                         {"nz", "oceania"}};
    for (const auto& [code, region] : cases) {
        // Only the country code is filled in, so the region can come from nothing else.
        location.SetInfo({"", code, "", ""});
        EXPECT_EQ(location.GetRegion(), region) << code;
    }
    location.SetInfo({"", "fr", "", ""});
    EXPECT_TRUE(location.IsRegionGDPR());
    location.SetInfo({"", "us", "", ""});
    EXPECT_FALSE(location.IsRegionGDPR());
}

TEST_F(LocationTest, AFailedRequestIsLoggedAndReportsFalse) {
    // Points the request at a local port where no server is expected, so it fails without reaching
    // outside the machine.
    Settings::Override("services.locationUrl", "http://127.0.0.1:1/json/");
    const HubScene s = Load(false);
    // An empty optional means no answer yet, which a plain bool could not tell from an answer of
    // false.
    std::optional<bool> answer;
    s.hub->Location().RequestInfo([&](bool ok) { answer = ok; });
    // The request is a real one, so the loop takes turns between letting HTTP work and stepping a
    // frame. After 600 rounds it gives up, and the assertion below fails instead of the test
    // hanging.
    for (int i = 0; i < 600 && !answer; ++i) {
        Http::WaitAll(0.05);
        engine.Step(kFrame);
    }
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(*answer);
    EXPECT_FALSE(s.hub->Location().IsHasInfo());
    // Matched by its beginning only, since the rest of the message may vary with the cause of the
    // failure.
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                            [](const std::string& l) { return l.starts_with("Error get location info: "); }),
              1);
}

} // namespace
