/*
 * Simulates an ad network inside the program: it loads, draws and times its own house ads and
 * reports to subscribers as a network SDK would. Calls only change the shared state or draw; time
 * passes and subscribers are told in Pump, which has to be called regularly. The usual order is to
 * set the key, initialise, wait for the ready notification, then load and show by unit name.
 * Interstitials and rewarded ads share one slot mechanism and one full-screen card, while banners
 * keep their own records. Settings decide the delays, the share of loads that get an ad and the
 * failures to act out.
 */
#include "platform/ads/AdNetwork.h"

#include "platform/config/Settings.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Render.h"
#include "platform/engine/Time.h"
#include "platform/engine/UiBuild.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <vector>

namespace Kelvo::Platform {
namespace {

constexpr const char* kNetworkName = "Kelvo House Ads";
constexpr double kBannerRevenue = 0.0004;
constexpr double kInterstitialRevenue = 0.012;
constexpr double kRewardedRevenue = 0.025;
constexpr int kBannerOrder = 900;
// Higher than the banner's order, so a full-screen card sorts above a banner that is on screen at
// the same time.
constexpr int kFullScreenOrder = 1000;

constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kInk{0.13f, 0.22f, 0.3f, 1.0f};
constexpr Color kDeepBlue{0.05f, 0.2f, 0.38f, 1.0f};
constexpr Color kWater{0.2f, 0.6f, 0.92f, 1.0f};
constexpr Color kGreen{0.3f, 0.75f, 0.35f, 1.0f};
constexpr Color kOrange{0.96f, 0.55f, 0.2f, 1.0f};
constexpr Color kGold{1.0f, 0.82f, 0.2f, 1.0f};
constexpr Color kRed{0.9f, 0.25f, 0.25f, 1.0f};

// Load moves a slot from Idle to Loading, UpdateSlots moves it on to Ready or back to Idle, and
// Show returns a Ready slot to Idle.
enum class SlotState { Idle, Loading, Ready };

// The load state of one ad unit. The outcome (filled, code) is fixed when the load starts but only
// reported once readyAt has passed; code is 0 when the load will succeed.
struct Slot {
    SlotState state = SlotState::Idle;
    double readyAt = 0.0;
    bool filled = false;
    int code = 0;
};

// One house ad the network can serve; the cards take turns.
struct HouseAd {
    const char* title;
    const char* line;
    const char* action;
};
constexpr HouseAd kHouseAds[] = {
    {"DAILY PUZZLE", "A fresh board every day", "PLAY TODAY"},
    {"WATERWORKS", "A pack of 50 levels with geysers", "GET THE PACK"},
    {"MOVE MASTER", "Beat levels in fewer turns", "TRY IT NOW"},
};

// The one full-screen ad on display. Its object references can become empty when the world is torn
// down, so they are tested before use.
struct Card {
    std::string format; // "interstitial" or "rewarded"
    std::string unit;
    double start = 0.0;
    double duration = 0.0;
    bool rewardGiven = false;
    Ref<GameObject> root;
    Ref<Text> countdown;
    Ref<GameObject> progress;
    Ref<GameObject> closeGo;
    Ref<Button> close;
};

// A readyAt of 0 means no load was started or the last one failed. After a successful load it
// stays positive and loaded is set. wantShown remembers a ShowBanner that came before the load
// finished, and root is set only while the strip is drawn.
struct Banner {
    BannerPosition position = BannerPosition::BottomCenter;
    bool white = false;
    bool loaded = false;
    bool failed = false;
    bool wantShown = false;
    double readyAt = 0.0;
    Ref<GameObject> root;
};

struct Delivery {
    double at = 0.0;
    std::function<void()> run;
};

// Everything the network knows, in one object, so that Reset can replace it whole. Listeners are
// keyed by rising ids, which makes map order the subscription order.
struct State {
    std::optional<AdNetworkSettings> settings;
    std::map<int, AdNetworkListener> listeners;
    int nextId = 1;
    std::string key;
    bool starting = false;
    bool initialised = false;
    double initAt = 0.0;
    bool consent = false;
    std::map<std::string, Slot> interstitials;
    std::map<std::string, Slot> rewarded;
    std::map<std::string, Banner> banners;
    long fillCounter = 0;
    int houseAd = 0;
    std::optional<Card> card;
    std::vector<Delivery> deliveries;
};

State& S() {
    static State s;
    return s;
}

// Settings are read on first use and then kept, so a later change to them has no effect until
// Reset.
const AdNetworkSettings& Config() {
    if (!S().settings)
        S().settings = AdNetworkSettings::FromSettings();
    return *S().settings;
}

// Every deadline and start time here comes from this one clock, so they can be compared directly.
double Now() {
    return Time::realtimeAsDouble();
}

// Notifications go out from Pump, to every subscriber in subscription order.
template <class Fn> void Notify(double delay, Fn fn) {
    // Queued, not called, so a listener never runs inside the function that raised the event and
    // may call back into the network freely.
    S().deliveries.push_back({Now() + delay, [fn] {
                                  // The list is copied at delivery time, because a listener may
                                  // subscribe or unsubscribe while being called. Someone who
                                  // subscribed after the event was queued still hears it, and
                                  // someone removed during the round is still called in that
                                  // round.
                                  std::vector<AdNetworkListener> current;
                                  for (const auto& [id, l] : S().listeners)
                                      current.push_back(l);
                                  for (const AdNetworkListener& l : current)
                                      fn(l);
                              }});
}

// Deterministic fill: over n loads, ceil(n × rate) of them get an ad, the first one included.
bool NextFill() {
    const double rate = std::clamp(Config().fillRate, 0.0, 1.0);
    const long n = S().fillCounter++;
    // With a rate of 0.5 the first loads go hit, miss, hit: ceil(0.5) = 1 exceeds 0, ceil(1.0) = 1
    // does not exceed 1, ceil(1.5) = 2 exceeds 1. The small subtraction absorbs rounding: 0.07 *
    // 100 comes out just above 7 in binary and would otherwise round up to 8. A rate of 0 never
    // fills and a rate of 1 always does.
    return std::ceil((n + 1) * rate - 1e-9) > std::ceil(n * rate - 1e-9);
}

// Decides the result of the load at once; UpdateSlots reveals it when the delay is over.
void StartLoad(Slot& slot) {
    slot.state = SlotState::Loading;
    slot.readyAt = Now() + Config().loadSeconds;
    if (Config().failure == "load" || !Config().reachable) {
        slot.filled = false;
        slot.code = kAdErrorNetwork;
    } else {
        // The counter moves only here, so loads that fail for the network do not use up a turn. It
        // is shared by all interstitial and rewarded units.
        slot.filled = NextFill();
        slot.code = slot.filled ? 0 : kAdErrorNoFill;
    }
}

// Each return path holds a value, the parsed number or the fallback, which is why callers
// dereference the result without a test.
std::optional<double> ParseNumber(const std::string& name, double fallback) {
    const auto text = Settings::Find(name);
    if (!text)
        return fallback;
    double v = 0.0;
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), v);
    // The end check refuses trailing text such as "2s". from_chars also accepts "inf" and "nan",
    // so the finite check is needed to keep them out of the deadlines.
    if (ec != std::errc() || end != text->data() + text->size() || !std::isfinite(v) || v < 0.0) {
        Debug::LogError("setting " + name + ": \"" + *text + "\" is not a number of zero or more; using " +
                        std::to_string(fallback));
        return fallback;
    }
    return v;
}

// ---- drawing ---------------------------------------------------------------------------------

// Overlay images take no presses unless asked: only their buttons do.
Image* Fill(GameObject* go, Color color, ImageShape shape = ImageShape::Rect, float radius = 16.0f,
            const char* icon = "", bool takesPresses = false) {
    Image* image = AddImage(go, color, shape, radius, icon);
    image->raycastTarget = takesPresses;
    return image;
}

GameObject* MakeCanvas(const char* name, int order, bool scaled) {
    auto* go = GameObject::Create(name);
    go->AddComponent<RectTransform>()->Stretch();
    go->AddComponent<Canvas>()->sortingOrder = order;
    // Only the full-screen card is laid out in 720 x 1280 units. The banner goes without a scaler
    // because it works out its own size from the screen's dpi.
    if (scaled) {
        auto* scaler = go->AddComponent<CanvasScaler>();
        scaler->referenceResolution = {720.0f, 1280.0f};
        scaler->matchWidthOrHeight = 0.5f;
    }
    GameObject::DontDestroyOnLoad(go);
    return go;
}

// Builds the objects of the card and stores in it the references that UpdateCard needs later. The
// card is not yet in the shared state at this point; Show moves it there afterwards.
void DrawCard(Card& card, const HouseAd& ad) {
    const bool rewarded = card.format == "rewarded";
    GameObject* root = MakeCanvas(rewarded ? "AdRewarded" : "AdInterstitial", kFullScreenOrder, true);
    card.root = root;
    // The backdrop takes every press, so nothing under the ad is touched while it shows.
    Fill(Stretched("Backdrop", root), {0.02f, 0.05f, 0.1f, 0.92f}, ImageShape::Rect, 0.0f, "", true);

    auto* panel = Node("Card", root, {0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, 900.0f});
    Fill(panel, kDeepBlue, ImageShape::RoundedRect, 48.0f);
    auto* badge = Node("AdBadge", panel, {0.0f, 1.0f}, {70.0f, -44.0f}, {84.0f, 44.0f});
    Fill(badge, kOrange, ImageShape::RoundedRect, 10.0f);
    Fill(Node("Ad", badge, {0.5f, 0.5f}, {0.0f, 0.0f}, {64.0f, 34.0f}), kWhite, ImageShape::Icon, 0.0f, "ad");

    // The picture: a pipe puzzle in water colours.
    auto* picture = Node("Picture", panel, {0.5f, 1.0f}, {0.0f, -290.0f}, {480.0f, 360.0f});
    Fill(picture, kWater, ImageShape::RoundedRect, 36.0f);
    // Three stars at x = -130, 0 and 130, the middle one 30 units higher.
    for (int i = 0; i < 3; ++i) {
        auto* star =
            Node("Star", picture, {0.5f, 0.5f}, {(i - 1) * 130.0f, i == 1 ? 40.0f : 10.0f}, {110.0f, 110.0f});
        Fill(star, kGold, ImageShape::Icon, 0.0f, "star");
    }
    Fill(Node("Pipe", picture, {0.5f, 0.0f}, {0.0f, 70.0f}, {400.0f, 44.0f}), kWhite, ImageShape::RoundedRect,
         22.0f);

    AddText(Node("Title", panel, {0.5f, 0.5f}, {0.0f, -40.0f}, {560.0f, 80.0f}), ad.title, 56.0f, kWhite);
    AddText(Node("Line", panel, {0.5f, 0.5f}, {0.0f, -110.0f}, {560.0f, 56.0f}), ad.line, 34.0f,
            {0.8f, 0.9f, 1.0f, 1.0f}, false);
    auto* action = Node("Action", panel, {0.5f, 0.0f}, {0.0f, 200.0f}, {400.0f, 100.0f});
    Fill(action, kGreen, ImageShape::RoundedRect, 40.0f);
    AddText(Stretched("Label", action), ad.action, 42.0f, kWhite);

    auto* counter = Node("Countdown", panel, {0.5f, 0.0f}, {0.0f, 90.0f}, {560.0f, 50.0f});
    card.countdown = AddText(counter, "", 34.0f, {0.85f, 0.9f, 0.95f, 1.0f}, false);
    if (rewarded) {
        auto* track = Node("Track", panel, {0.5f, 0.0f}, {0.0f, 50.0f}, {480.0f, 16.0f});
        Fill(track, {1.0f, 1.0f, 1.0f, 0.25f}, ImageShape::RoundedRect, 8.0f);
        auto* bar = Node("Progress", track, {0.0f, 0.5f}, {0.0f, 0.0f}, {0.0f, 16.0f});
        // The pivot sits on the left edge, so the bar grows to the right from zero width.
        // UpdateCard sets that width out of 480, which must stay equal to the track's width above.
        bar->GetComponent<RectTransform>()->pivot = {0.0f, 0.5f};
        Fill(bar, kGold, ImageShape::RoundedRect, 8.0f);
        card.progress = bar;
    }

    auto* close = Node("BtnClose", panel, {1.0f, 1.0f}, {-56.0f, -56.0f}, {84.0f, 84.0f});
    Fill(close, rewarded ? Color{0.4f, 0.45f, 0.5f, 1.0f} : kRed, ImageShape::Circle, 0.0f, "", true);
    Fill(Node("Icon", close, {0.5f, 0.5f}, {0.0f, 0.0f}, {40.0f, 40.0f}), kWhite, ImageShape::Icon, 0.0f,
         "close");
    card.closeGo = close;
    card.close = close->AddComponent<Button>();
    // An interstitial can be closed once its countdown ends; a rewarded ad at any time, but only a
    // completed one earns the reward.
    close->SetActive(rewarded);
    // Captures nothing and looks the card up when pressed, because the card passed to this
    // function is a local of Show that is moved away. A second press after the close finds no card
    // and does nothing.
    card.close->onClick.AddListener([] {
        State& s = S();
        if (!s.card)
            return;
        // The copy keeps the unit, format and root usable after the reset, which makes room for
        // the next ad.
        const Card done = *s.card;
        s.card.reset();
        if (done.root)
            GameObject::Destroy(done.root.Get());
        // If the reward was earned, its notification was queued earlier and so goes out before
        // this one. Closing a rewarded ad early sends only the hidden notification.
        const std::string unit = done.unit;
        if (done.format == "rewarded")
            Notify(0.0, [unit](const AdNetworkListener& l) {
                if (l.onRewardedHidden)
                    l.onRewardedHidden(unit);
            });
        else
            Notify(0.0, [unit](const AdNetworkListener& l) {
                if (l.onInterstitialHidden)
                    l.onInterstitialHidden(unit);
            });
    });
}

// Brings the card on screen up to date with the clock. Show calls it once so that the texts are
// right from the start, and Pump calls it from then on.
void UpdateCard() {
    State& s = S();
    if (!s.card)
        return;
    Card& card = *s.card;
    if (!card.root) { // destroyed with the world: the ad is gone without a close
        s.card.reset();
        return;
    }
    // A wide window fits the card by its height.
    if (auto* scaler = card.root->GetComponent<CanvasScaler>())
        scaler->matchWidthOrHeight = Screen::width() > Screen::height() ? 1.0f : 0.5f;
    const double left = card.duration - (Now() - card.start);
    // Rounds up, so 4.2 seconds left reads as 5 and the text never says 0 while time remains.
    const int seconds = static_cast<int>(std::ceil(std::max(left, 0.0)));
    if (card.format == "interstitial") {
        if (left > 0.0) {
            if (card.countdown)
                card.countdown->text = "Close in " + std::to_string(seconds);
        } else if (card.closeGo && !card.closeGo->activeSelf()) {
            // Reached once per card, since the button counts as active from here on.
            card.closeGo->SetActive(true);
            if (card.countdown)
                card.countdown->text = "";
        }
        return;
    }
    if (card.progress) {
        // With 7.5 of 30 seconds left the share is 0.75 and the bar is 360 units wide. A duration
        // of zero shows a full bar instead of dividing by zero.
        const double share = card.duration > 0.0 ? std::clamp(1.0 - left / card.duration, 0.0, 1.0) : 1.0;
        card.progress->GetComponent<RectTransform>()->sizeDelta.x = static_cast<float>(480.0 * share);
    }
    if (left > 0.0) {
        if (card.countdown)
            card.countdown->text = "Reward in " + std::to_string(seconds) + " s";
    } else if (!card.rewardGiven) {
        // Set before the notification is queued, so a card pays its reward once however long it
        // stays open afterwards.
        card.rewardGiven = true;
        if (card.countdown)
            card.countdown->text = "Reward earned!";
        const std::string unit = card.unit;
        Notify(0.0, [unit](const AdNetworkListener& l) {
            if (l.onRewardReceived)
                l.onRewardReceived(unit);
        });
    }
}

// Fifty density-independent pixels, where 160 dpi is one pixel each: a 320 dpi screen gives 100
// pixels.
float BannerPixels() {
    return Screen::dpi() / 160.0f * 50.0f;
}

// Does nothing while the strip exists. Each new strip also queues a revenue notification, so a
// banner that is hidden and shown again reports revenue again.
void DrawBanner(const std::string& unit, Banner& banner) {
    if (banner.root)
        return;
    GameObject* root = MakeCanvas("AdBanner", kBannerOrder, false);
    banner.root = root;
    const bool top = banner.position == BannerPosition::TopCenter;
    auto* strip = GameObject::Create("Strip", root->transform());
    auto* rect = strip->AddComponent<RectTransform>();
    // The anchors span the full width at the top or bottom edge, so the zero width in sizeDelta
    // below means exactly as wide as the screen. The pivot on the same edge keeps the strip inside
    // it.
    rect->SetAnchors({0.0f, top ? 1.0f : 0.0f}, {1.0f, top ? 1.0f : 0.0f});
    rect->pivot = {0.5f, top ? 1.0f : 0.0f};
    rect->anchoredPosition = {0.0f, 0.0f};
    const float h = BannerPixels();
    rect->sizeDelta = {0.0f, h};
    // The background colour is taken only here, so SetBannerBackgroundWhite shows from the next
    // time the strip is drawn.
    Fill(strip, banner.white ? kWhite : Color{0.9f, 0.92f, 0.95f, 1.0f}, ImageShape::Rect, 0.0f, "", true);
    auto* button = strip->AddComponent<Button>();
    button->onClick.AddListener([unit] {
        Notify(0.0, [unit](const AdNetworkListener& l) {
            if (l.onBannerClicked)
                l.onBannerClicked(unit);
        });
    });
    // A 320 × 50 house banner, scaled to the strip's height.
    const float k = h / 50.0f;
    // On a 320 dpi screen h is 100 and k is 2, so the banner measures 640 x 100 pixels.
    auto* ad = Node("HouseBanner", strip, {0.5f, 0.5f}, {0.0f, 0.0f}, {320.0f * k, 50.0f * k});
    Fill(ad, kDeepBlue, ImageShape::RoundedRect, 8.0f * k);
    auto* badge = Node("AdBadge", ad, {0.0f, 0.5f}, {26.0f * k, 0.0f}, {40.0f * k, 26.0f * k});
    Fill(badge, kOrange, ImageShape::RoundedRect, 5.0f * k);
    Fill(Node("Ad", badge, {0.5f, 0.5f}, {0.0f, 0.0f}, {32.0f * k, 20.0f * k}), kWhite, ImageShape::Icon,
         0.0f, "ad");
    AddText(Node("Text", ad, {0.5f, 0.5f}, {20.0f * k, 0.0f}, {260.0f * k, 44.0f * k}),
            "DAILY PUZZLE - play today's board", 14.0f * k, kWhite);
    const std::string u = unit;
    Notify(0.0, [u](const AdNetworkListener& l) {
        if (l.onRevenuePaid)
            l.onRevenuePaid({u, kNetworkName, "banner", kBannerRevenue});
    });
}

// Finishes the loads whose delay is over. Listeners are only queued here, so none of them can add
// a slot to the map while it is being walked.
void UpdateSlots(std::map<std::string, Slot>& slots, bool rewarded) {
    for (auto& [unit, slot] : slots) {
        if (slot.state != SlotState::Loading || Now() < slot.readyAt)
            continue;
        const std::string u = unit;
        if (slot.filled) {
            slot.state = SlotState::Ready;
            Notify(0.0, [u, rewarded](const AdNetworkListener& l) {
                const auto& fn = rewarded ? l.onRewardedLoaded : l.onInterstitialLoaded;
                if (fn)
                    fn(u);
            });
        } else {
            // Back to Idle before the failure is announced, so a listener can start a new load
            // from its callback.
            slot.state = SlotState::Idle;
            // Copied now because a new load may overwrite the slot's code before the notification
            // goes out.
            const int code = slot.code;
            Notify(0.0, [u, code, rewarded](const AdNetworkListener& l) {
                const auto& fn = rewarded ? l.onRewardedLoadFailed : l.onInterstitialLoadFailed;
                if (fn)
                    fn(u, code);
            });
        }
    }
}

// Ignored without any notification before initialisation, and also while the unit is loading or
// already holds an ad.
void Load(std::map<std::string, Slot>& slots, const std::string& unit) {
    if (!S().initialised)
        return;
    Slot& slot = slots[unit];
    if (slot.state != SlotState::Idle)
        return;
    StartLoad(slot);
}

void Show(std::map<std::string, Slot>& slots, const std::string& unit, bool rewarded) {
    State& s = S();
    Slot& slot = slots[unit];
    const auto failDisplay = [unit, rewarded] {
        Notify(0.0, [unit, rewarded](const AdNetworkListener& l) {
            const auto& fn = rewarded ? l.onRewardedDisplayFailed : l.onInterstitialDisplayFailed;
            if (fn)
                fn(unit, kAdErrorDisplay);
        });
    };
    // A card already on screen also refuses the new ad. A Ready slot is used up even by a failed
    // display and must be loaded again, while a slot that is still loading carries on.
    if (!s.initialised || slot.state != SlotState::Ready || s.card || Config().failure == "display") {
        if (slot.state == SlotState::Ready)
            slot.state = SlotState::Idle;
        failDisplay();
        return;
    }
    slot.state = SlotState::Idle; // an ad is shown once
    Card card;
    card.format = rewarded ? "rewarded" : "interstitial";
    card.unit = unit;
    card.start = Now();
    card.duration = rewarded ? Config().rewardedSeconds : Config().interstitialSeconds;
    // Both formats draw from the same rotation, so the three house ads follow one another whatever
    // kind of ad is shown.
    DrawCard(card, kHouseAds[s.houseAd++ % std::size(kHouseAds)]);
    s.card = std::move(card);
    UpdateCard();
    // Revenue is reported when the ad appears, whether or not the player stays to the end.
    const double revenue = rewarded ? kRewardedRevenue : kInterstitialRevenue;
    const std::string placement = rewarded ? "rewarded" : "interstitial";
    Notify(0.0, [unit, revenue, placement](const AdNetworkListener& l) {
        if (l.onRevenuePaid)
            l.onRevenuePaid({unit, kNetworkName, placement, revenue});
    });
}

} // namespace

// A setting that is missing leaves the struct's own default in place; a number or choice that is
// not valid is logged and replaced.
AdNetworkSettings AdNetworkSettings::FromSettings() {
    AdNetworkSettings s;
    s.enabled = Settings::GetBool("adnetwork.enabled", s.enabled);
    s.initSeconds = *ParseNumber("adnetwork.initSeconds", s.initSeconds);
    s.loadSeconds = *ParseNumber("adnetwork.loadSeconds", s.loadSeconds);
    s.fillRate = std::min(*ParseNumber("adnetwork.fillRate", s.fillRate), 1.0);
    s.failure = Settings::GetString("adnetwork.failure", s.failure);
    if (s.failure != "none" && s.failure != "load" && s.failure != "display") {
        Debug::LogError("setting adnetwork.failure: \"" + s.failure +
                        "\" is none of none, load, display; using none");
        s.failure = "none";
    }
    s.reachable = Settings::GetBool("adnetwork.reachable", s.reachable);
    s.interstitialSeconds = *ParseNumber("adnetwork.interstitialSeconds", s.interstitialSeconds);
    s.rewardedSeconds = *ParseNumber("adnetwork.rewardedSeconds", s.rewardedSeconds);
    s.consentRegion = Settings::GetString("adnetwork.consentRegion", s.consentRegion);
    if (s.consentRegion != "applies" && s.consentRegion != "notApplies" && s.consentRegion != "unknown") {
        Debug::LogError("setting adnetwork.consentRegion: \"" + s.consentRegion +
                        "\" is none of applies, notApplies, unknown; using unknown");
        s.consentRegion = "unknown";
    }
    s.countryCode = Settings::GetString("adnetwork.countryCode", s.countryCode);
    return s;
}

int AdNetwork::Subscribe(AdNetworkListener listener) {
    const int id = S().nextId++;
    S().listeners.emplace(id, std::move(listener));
    return id;
}

// An unknown id has no effect.
void AdNetwork::Unsubscribe(int id) {
    S().listeners.erase(id);
}

// The key must be set before InitializeSdk, which checks only that it is not empty.
void AdNetwork::SetSdkKey(const std::string& key) {
    S().key = key;
}

void AdNetwork::SetVerboseLogging(bool on) {
    Debug::Log(std::string("AdNetwork verbose logging ") + (on ? "on" : "off"));
}

void AdNetwork::SetHasUserConsent(bool consent) {
    S().consent = consent;
}

void AdNetwork::InitializeSdk() {
    State& s = S();
    if (s.key.empty()) {
        Debug::LogError("AdNetwork: no SDK key, the network does not start");
        return;
    }
    if (!Config().enabled) {
        Debug::LogWarning("AdNetwork: switched off by adnetwork.enabled; it never reports ready");
        return;
    }
    // A caller that comes late still gets its ready notification; the others hear it again too.
    if (s.initialised) {
        Notify(0.0, [](const AdNetworkListener& l) {
            if (l.onSdkInitialized)
                l.onSdkInitialized();
        });
        return;
    }
    // A repeated call during start-up keeps the first deadline and does not push it back.
    if (!s.starting) {
        s.starting = true;
        s.initAt = Now() + Config().initSeconds;
    }
}

bool AdNetwork::IsInitialized() {
    return S().initialised;
}

ConsentDialogState AdNetwork::GetConsentDialogState() {
    const std::string& region = Config().consentRegion;
    if (region == "applies")
        return ConsentDialogState::Applies;
    if (region == "notApplies")
        return ConsentDialogState::DoesNotApply;
    // FromSettings lets through no other values, so what is left here is "unknown".
    return ConsentDialogState::Unknown;
}

std::string AdNetwork::CountryCode() {
    return Config().countryCode;
}

bool AdNetwork::IsReachable() {
    return Config().reachable;
}

void AdNetwork::LoadInterstitial(const std::string& unit) {
    Load(S().interstitials, unit);
}

bool AdNetwork::IsInterstitialReady(const std::string& unit) {
    // Uses find, so that asking about a unit never creates a slot for it.
    const auto it = S().interstitials.find(unit);
    return it != S().interstitials.end() && it->second.state == SlotState::Ready;
}

void AdNetwork::ShowInterstitial(const std::string& unit) {
    Show(S().interstitials, unit, false);
}

void AdNetwork::LoadRewarded(const std::string& unit) {
    Load(S().rewarded, unit);
}

bool AdNetwork::IsRewardedReady(const std::string& unit) {
    const auto it = S().rewarded.find(unit);
    return it != S().rewarded.end() && it->second.state == SlotState::Ready;
}

void AdNetwork::ShowRewarded(const std::string& unit) {
    Show(S().rewarded, unit, true);
}

void AdNetwork::CreateBanner(const std::string& unit, BannerPosition position) {
    if (!S().initialised)
        return;
    Banner& b = S().banners[unit];
    // Taken over even when the banner exists already, but a strip on screen stays where it is
    // until it is drawn anew.
    b.position = position;
    // A load that is under way or complete is not started again.
    if (b.loaded || b.readyAt > 0.0)
        return;
    b.readyAt = Now() + Config().loadSeconds;
    // Banners do not go through NextFill: they fail only through the failure setting or an
    // unreachable network.
    b.failed = Config().failure == "load" || !Config().reachable;
}

void AdNetwork::SetBannerBackgroundWhite(const std::string& unit) {
    if (auto it = S().banners.find(unit); it != S().banners.end())
        it->second.white = true;
}

void AdNetwork::ShowBanner(const std::string& unit) {
    auto it = S().banners.find(unit);
    if (it == S().banners.end())
        return;
    // Kept for a banner that is still loading; Pump draws it as soon as the load completes.
    it->second.wantShown = true;
    if (it->second.loaded)
        DrawBanner(unit, it->second);
}

void AdNetwork::HideBanner(const std::string& unit) {
    auto it = S().banners.find(unit);
    if (it == S().banners.end())
        return;
    // A banner still loading will then not appear by itself. The loaded flag stays, so a later
    // ShowBanner draws at once without a new load.
    it->second.wantShown = false;
    if (it->second.root)
        GameObject::Destroy(it->second.root.Get());
    it->second.root = nullptr;
}

// All strips have the same height, so the first one drawn answers for them all.
float AdNetwork::ShownBannerHeight() {
    for (const auto& [unit, b] : S().banners)
        if (b.root)
            return BannerPixels();
    return 0.0f;
}

std::string AdNetwork::ShowingFormat() {
    return S().card && S().card->root ? S().card->format : "";
}

double AdNetwork::ShowingSecondsLeft() {
    if (!S().card)
        return 0.0;
    return std::max(0.0, S().card->duration - (Now() - S().card->start));
}

// The wait until Pump next has something to do: infinity when nothing is pending, 0 when something
// is overdue. The countdown of a card on screen is not counted; ShowingSecondsLeft gives that.
double AdNetwork::SecondsUntilDue() {
    const State& s = S();
    double at = std::numeric_limits<double>::infinity();
    if (s.starting && !s.initialised)
        at = std::min(at, s.initAt);
    for (const auto* slots : {&s.interstitials, &s.rewarded})
        for (const auto& [unit, slot] : *slots)
            if (slot.state == SlotState::Loading)
                at = std::min(at, slot.readyAt);
    for (const auto& [unit, b] : s.banners)
        if (!b.loaded && b.readyAt > 0.0)
            at = std::min(at, b.readyAt);
    for (const Delivery& d : s.deliveries)
        at = std::min(at, d.at);
    return std::max(at - Now(), 0.0);
}

// Null while an interstitial still counts down, because its close button is not active yet.
Button* AdNetwork::CloseButton() {
    if (!S().card || !S().card->closeGo || !S().card->closeGo->activeSelf())
        return nullptr;
    return S().card->close.Get();
}

// Advances the whole network by one step. State changes come first and notifications last, so
// listeners see the state already updated when they are called.
void AdNetwork::Pump() {
    State& s = S();
    if (s.starting && !s.initialised && Now() >= s.initAt) {
        s.initialised = true;
        s.starting = false;
        Notify(0.0, [](const AdNetworkListener& l) {
            if (l.onSdkInitialized)
                l.onSdkInitialized();
        });
    }
    UpdateSlots(s.interstitials, false);
    UpdateSlots(s.rewarded, true);
    for (auto& [unit, b] : s.banners) {
        if (b.loaded || b.readyAt <= 0.0 || Now() < b.readyAt)
            continue;
        const std::string u = unit;
        if (b.failed) {
            // Without this the finished load would be reported as failed on every pump.
            b.readyAt = 0.0; // the next CreateBanner tries again
            Notify(0.0, [u](const AdNetworkListener& l) {
                if (l.onBannerLoadFailed)
                    l.onBannerLoadFailed(u, kAdErrorNetwork);
            });
            continue;
        }
        b.loaded = true;
        Notify(0.0, [u](const AdNetworkListener& l) {
            if (l.onBannerLoaded)
                l.onBannerLoaded(u);
        });
        if (b.wantShown)
            DrawBanner(unit, b);
    }
    UpdateCard();
    // Deliveries that are due, in the order they were made; one may queue more for a later pump.
    std::vector<Delivery> due;
    // Read after the steps above, so the notifications they queued without delay are already due
    // in this same pump.
    const double now = Now();
    auto& q = s.deliveries;
    for (auto it = q.begin(); it != q.end();) {
        if (it->at <= now) {
            // Taken out of the queue before any of them runs, because a callback may add to the
            // queue and invalidate the iterator.
            due.push_back(std::move(*it));
            it = q.erase(it);
        } else {
            ++it;
        }
    }
    for (const Delivery& d : due)
        d.run();
}

void AdNetwork::Reset() {
    // Also drops the listeners, the undelivered notifications and the SDK key, so a fresh start
    // has to subscribe and set the key again. Ids start again at 1; ids from before must not be
    // used any more.
    S() = State{};
}

} // namespace Kelvo::Platform
