/*
 * Assembles the interface object by object: small helpers make icons, buttons, boxes and fades,
 * and the larger builders combine them into screens, popups and menus. Each larger builder creates
 * a component, fills its public references with the parts it makes and returns it for other code
 * to show. BuildInterface has to come before BuildPauseMenu, which takes its parent and the
 * in-game screen from the UIGroup. BuildConsentOverlay stands apart, with a root and a canvas of
 * its own. Both canvases use a 720 by 1280 reference, and the sizes and positions are chosen in
 * those units.
 */
#include "ui/InterfaceBuilder.h"

#include "platform/Platform.h"
#include "platform/engine/UiBuild.h"
#include "services/consent/ConsentController.h"
#include "ui/EffectUI.h"
#include "ui/PauseMenu.h"
#include "ui/Popups.h"
#include "ui/RewardButtons.h"
#include "ui/ScreenUI.h"
#include "ui/UIGroup.h"

#include <cmath>

namespace Kelvo {

namespace {

constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kInk{0.13f, 0.22f, 0.3f, 1.0f};
constexpr Color kButtonFace{0.98f, 0.96f, 0.9f, 1.0f};
constexpr Color kGreen{0.3f, 0.75f, 0.35f, 1.0f};
constexpr Color kOrange{0.96f, 0.55f, 0.2f, 1.0f};
constexpr Color kBadge{0.9f, 0.25f, 0.25f, 1.0f};

// An icon drawn without taking presses, so the press lands on the button behind it.
Image* AddIcon(GameObject* parent, const char* icon, Vector2 size, Color color) {
    auto* go = Node(icon, parent, {0.5f, 0.5f}, {0.0f, 0.0f}, size);
    auto* image = AddImage(go, color, ImageShape::Icon, 0.0f, icon);
    image->raycastTarget = false;
    return image;
}

// A round-cornered square button with an icon.
GameObject* IconButton(const char* name, GameObject* parent, Vector2 anchor, Vector2 pos, const char* icon) {
    auto* go = Node(name, parent, anchor, pos, {120.0f, 120.0f});
    AddImage(go, kButtonFace, ImageShape::RoundedRect, 30.0f);
    go->AddComponent<Button>();
    AddIcon(go, icon, {72.0f, 72.0f}, kInk);
    return go;
}

// A wide labelled button.
GameObject* WideButton(const char* name, GameObject* parent, Vector2 pos, const char* label, const char* icon,
                       Color face) {
    auto* go = Node(name, parent, {0.5f, 0.5f}, pos, {360.0f, 120.0f});
    AddImage(go, face, ImageShape::RoundedRect, 40.0f);
    go->AddComponent<Button>();
    auto* text = Node("Label", go, {0.5f, 0.5f}, {-24.0f, 0.0f}, {240.0f, 100.0f});
    // The label gives up its raycasts so that a press on the text reaches the button's own image.
    AddText(text, label, 52.0f, kWhite)->raycastTarget = false;
    auto* mark = AddIcon(go, icon, {56.0f, 56.0f}, kWhite);
    // AddIcon places its icon at the centre, where it would cover the label, so it is moved right.
    // With centred boxes the label spans -144 to 96 and the 56 wide icon 102 to 158, both inside
    // the button's half width of 180.
    mark->GetComponent<RectTransform>()->anchoredPosition = {130.0f, 0.0f};
    return go;
}

// Adds a new EffectUI on each call and never reuses one, so a screen that fades both ways needs
// one call for SHOW and one for HIDE. A second call with the same action would override the first,
// because the last matching effect is the one that runs.
void AddFade(GameObject* go, EffectUI::ActionType action, float time, Ease ease) {
    auto* e = go->AddComponent<EffectUI>();
    e->action = action;
    e->effect = EffectUI::EffectType::GROUP_CANVAS_FADE;
    e->time = time;
    e->ease = ease;
}

// Makes a full-size object with a CanvasGroup and the screen component. The CanvasGroup goes on
// here, once for every screen, because the effects that AddFade attaches are of the canvas group
// kind.
template <class T> T* MakeScreen(const char* name, GameObject* parent) {
    auto* go = Stretched(name, parent);
    go->AddComponent<CanvasGroup>();
    return go->AddComponent<T>();
}

ScreenInGame* BuildInGame(GameObject* root) {
    auto* screen = MakeScreen<ScreenInGame>("ScreenInGame", root);
    GameObject* go = screen->gameObject();
    screen->isHideAllOtherScreen = true;
    AddFade(go, EffectUI::ActionType::SHOW, 0.25f, Ease::OutQuad);

    // The cover the intros fade out of; never takes presses.
    auto* cover = Stretched("FadeIn", go);
    auto* fade = AddImage(cover, {1.0f, 1.0f, 1.0f, 0.0f}, ImageShape::Rect);
    fade->raycastTarget = false;
    cover->SetActive(false);
    screen->fadeIn = fade;

    auto* level = Node("TxtLevel", go, {0.5f, 1.0f}, {0.0f, -90.0f}, {420.0f, 90.0f});
    auto* plate = AddImage(level, {0.13f, 0.22f, 0.3f, 0.35f}, ImageShape::RoundedRect, 45.0f);
    plate->raycastTarget = false;
    auto* label = Stretched("Text", level);
    screen->txtLevel = AddText(label, "LEVEL 1", 54.0f, kWhite);

    screen->btnRestart =
        IconButton("BtnRestart", go, {0.0f, 1.0f}, {90.0f, -90.0f}, "restart")->GetComponent<Button>();

    // Undo and hint share the place at the bottom: exactly one of them shows.
    auto* undoGo = IconButton("BtnUndo", go, {0.5f, 0.0f}, {0.0f, 115.0f}, "undo");
    // The button carries three marks for its states. The count badge and the plus sit on the same
    // spot at the top right corner, so they are meant to replace each other, while the ad mark has
    // the bottom left corner to itself.
    auto* undo = undoGo->AddComponent<ButtonFillByAds>();
    undo->btn = undoGo->GetComponent<Button>();
    auto* badge = Node("Count", undoGo, {1.0f, 1.0f}, {-8.0f, -8.0f}, {54.0f, 54.0f});
    AddImage(badge, kBadge, ImageShape::Circle)->raycastTarget = false;
    auto* count = Stretched("Text", badge);
    undo->txtCount = AddText(count, "3", 34.0f, kWhite);
    undo->countObj = badge;
    auto* plus = Node("Add", undoGo, {1.0f, 1.0f}, {-8.0f, -8.0f}, {54.0f, 54.0f});
    AddImage(plus, kGreen, ImageShape::Circle)->raycastTarget = false;
    AddIcon(plus, "plus", {32.0f, 32.0f}, kWhite);
    undo->addIcon = plus;
    auto* ad = Node("Ads", undoGo, {0.0f, 0.0f}, {14.0f, 14.0f}, {52.0f, 36.0f});
    AddImage(ad, kOrange, ImageShape::RoundedRect, 10.0f)->raycastTarget = false;
    AddIcon(ad, "ad", {44.0f, 28.0f}, kWhite);
    undo->adsIcon = ad;
    // Set only after the count text, badge, plus and ad mark are assigned, so that the state is
    // applied to a complete button. The 3 matches the text the badge was built with.
    undo->SetState(3);
    screen->btnUndo = undo;

    auto* hintGo = IconButton("BtnHint", go, {0.5f, 0.0f}, {0.0f, 115.0f}, "hint");
    auto* hint = hintGo->AddComponent<ButtonRewardAds>();
    hint->btn = hintGo->GetComponent<Button>();
    // While the button is active it is busy and ignores clicks (greyed); otherwise it offers an ad.
    auto* busy = Node("ActivePanel", hintGo, {0.5f, 0.5f}, {0.0f, 0.0f}, {120.0f, 120.0f});
    AddImage(busy, {0.5f, 0.5f, 0.5f, 0.45f}, ImageShape::RoundedRect, 30.0f)->raycastTarget = false;
    auto* offer = Node("DeactivePanel", hintGo, {0.0f, 0.0f}, {14.0f, 14.0f}, {52.0f, 36.0f});
    AddImage(offer, kOrange, ImageShape::RoundedRect, 10.0f)->raycastTarget = false;
    AddIcon(offer, "ad", {44.0f, 28.0f}, kWhite);
    hint->activePanel = busy;
    hint->deactivePanel = offer;
    // As with undo, the state is set once both panels are assigned. False is the state in which
    // the button offers an ad.
    hint->SetActive(false);
    screen->btnHint = hint;
    // Undo is the one left showing at the start; with both active the hint button would lie
    // exactly over it.
    hintGo->SetActive(false);

    // Testers' shortcuts, only in development runs, under the menu button.
    auto* win = IconButton("BtnLevelWin", go, {1.0f, 1.0f}, {-90.0f, -230.0f}, "check");
    auto* lose = IconButton("BtnLevelLose", go, {1.0f, 1.0f}, {-90.0f, -370.0f}, "close");
    screen->btnLevelWin = win->GetComponent<Button>();
    screen->btnLevelLose = lose->GetComponent<Button>();
    win->SetActive(Application::isEditor());
    lose->SetActive(Application::isEditor());
    return screen;
}

// Serves both win screens, which share the component and layout and differ only in name, colours
// and title. The background image sits on the screen object itself, so the title, stars and button
// are its children.
ScreenLevelWin* BuildWin(const char* name, GameObject* root, Color background, Color ink, const char* title) {
    auto* screen = MakeScreen<ScreenLevelWin>(name, root);
    GameObject* go = screen->gameObject();
    AddFade(go, EffectUI::ActionType::SHOW, 0.4f, Ease::InQuad);
    AddFade(go, EffectUI::ActionType::HIDE, 0.2f, Ease::InQuad);
    screen->background = AddImage(go, background, ImageShape::Rect);
    auto* heading = Node("Title", go, {0.5f, 0.5f}, {0.0f, 330.0f}, {640.0f, 120.0f});
    AddText(heading, title, 60.0f, ink);
    for (int i = 0; i < 3; ++i) {
        // Three stars in a shallow arch: x runs -150, 0, 150, and the middle one is raised by 30,
        // giving heights of 170, 200 and 170.
        auto* star = Node("Star", go, {0.5f, 0.5f}, {(i - 1) * 150.0f, 170.0f + (i == 1 ? 30.0f : 0.0f)},
                          {120.0f, 120.0f});
        AddImage(star, {1.0f, 0.82f, 0.2f, 1.0f}, ImageShape::Icon, 0.0f, "star")->raycastTarget = false;
    }
    screen->btnNext =
        WideButton("BtnNext", go, {0.0f, -330.0f}, "NEXT", "next", kGreen)->GetComponent<Button>();
    screen->gameObject()->SetActive(false);
    return screen;
}

// Uses the same two fade times as the win screens, so all the end screens come and go at one pace.
// Unlike theirs, its background image is not handed to the component.
ScreenLevelLose* BuildLose(GameObject* root) {
    auto* screen = MakeScreen<ScreenLevelLose>("ScreenLevelLose", root);
    GameObject* go = screen->gameObject();
    AddFade(go, EffectUI::ActionType::SHOW, 0.4f, Ease::InQuad);
    AddFade(go, EffectUI::ActionType::HIDE, 0.2f, Ease::InQuad);
    AddImage(go, {0.08f, 0.1f, 0.16f, 0.7f}, ImageShape::Rect);
    auto* heading = Node("Title", go, {0.5f, 0.5f}, {0.0f, 250.0f}, {640.0f, 120.0f});
    AddText(heading, "OUT OF MOVES", 72.0f, kWhite);
    auto* sub = Node("Subtitle", go, {0.5f, 0.5f}, {0.0f, 150.0f}, {640.0f, 70.0f});
    AddText(sub, "Try the level again", 40.0f, {0.85f, 0.9f, 0.95f, 1.0f}, false);
    screen->btnRetry =
        WideButton("BtnRetry", go, {0.0f, -200.0f}, "RETRY", "retry", kOrange)->GetComponent<Button>();
    screen->gameObject()->SetActive(false);
    return screen;
}

// The dark panel is created before the box so that the box comes later among the siblings and lies
// on top of it. In the other order the panel would cover the box and take the presses meant for
// its buttons.
PopupRating* BuildRatingPopup(GameObject* canvas) {
    auto* go = Stretched("PopupRating", canvas);
    auto* popup = go->AddComponent<PopupRating>();
    auto* dim = Stretched("BlackPanel", go);
    AddImage(dim, {0.0f, 0.0f, 0.0f, 0.55f}, ImageShape::Rect); // takes presses: the board waits
    popup->blackPanel = dim;
    auto* box = Node("MainPanel", go, {0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, 620.0f});
    AddImage(box, kButtonFace, ImageShape::RoundedRect, 48.0f);
    popup->mainPanel = box->transform();
    auto* title = Node("Title", box, {0.5f, 1.0f}, {0.0f, -80.0f}, {560.0f, 80.0f});
    AddText(title, "Enjoying Pipeflow?", 44.0f, kInk);
    auto* ask = Node("Text", box, {0.5f, 1.0f}, {0.0f, -160.0f}, {520.0f, 60.0f});
    AddText(ask, "Tell us with a rating!", 34.0f, kInk, false);
    for (int i = 0; i < 5; ++i) {
        // Five stars centred on the box: x runs from -192 to 192 in steps of 96, which leaves 12
        // between stars 84 wide.
        auto* star = Node("Star", box, {0.5f, 1.0f}, {(i - 2) * 96.0f, -250.0f}, {84.0f, 84.0f});
        AddImage(star, {1.0f, 0.82f, 0.2f, 1.0f}, ImageShape::Icon, 0.0f, "star")->raycastTarget = false;
    }
    popup->btnLoveIt =
        WideButton("BtnLoveIt", box, {0.0f, -80.0f}, "LOVE IT", "star", kGreen)->GetComponent<Button>();
    auto* no = Node("BtnNoThank", box, {0.5f, 0.0f}, {0.0f, 80.0f}, {360.0f, 80.0f});
    // The image is fully transparent but remains a raycast target. As the label gives up its
    // raycasts, this image is what takes the press over the whole 360 by 80 area.
    AddImage(no, {0.0f, 0.0f, 0.0f, 0.0f}, ImageShape::Rect);
    no->AddComponent<Button>();
    AddText(Stretched("Label", no), "No, thanks", 36.0f, {0.4f, 0.45f, 0.5f, 1.0f}, false)->raycastTarget =
        false;
    popup->btnNoThank = no->GetComponent<Button>();
    auto* close = Node("BtnClose", box, {1.0f, 1.0f}, {-20.0f, -20.0f}, {80.0f, 80.0f});
    AddImage(close, kBadge, ImageShape::Circle);
    close->AddComponent<Button>();
    AddIcon(close, "close", {40.0f, 40.0f}, kWhite);
    popup->btnClose = close->GetComponent<Button>();
    go->SetActive(false);
    return popup;
}

// A labelled button of the menus.
GameObject* MenuButton(const char* name, GameObject* parent, Vector2 pos, const std::string& label,
                       Color face, Text** text = nullptr) {
    auto* go = Node(name, parent, {0.5f, 0.5f}, pos, {520.0f, 100.0f});
    // The face image must be on the same object as the Button: PauseMenu looks for it there to
    // record the normal colour and to paint the selected row.
    AddImage(go, face, ImageShape::RoundedRect, 36.0f);
    go->AddComponent<Button>();
    auto* t = AddText(Stretched("Label", go), label, 42.0f, kWhite);
    t->raycastTarget = false;
    // Callers that rewrite the label later, as the settings rows do, pass a pointer to receive it;
    // the others leave it null.
    if (text)
        *text = t;
    return go;
}

GameObject* MenuBox(const char* name, GameObject* parent, Vector2 size, const char* title) {
    auto* box = Node(name, parent, {0.5f, 0.5f}, {0.0f, 0.0f}, size);
    AddImage(box, kButtonFace, ImageShape::RoundedRect, 48.0f);
    // The heading follows the box's width, 40 narrower, so a box 600 wide gets a title area of 560
    // with 20 free on each side.
    auto* heading = Node("Title", box, {0.5f, 1.0f}, {0.0f, -80.0f}, {size.x - 40.0f, 90.0f});
    AddText(heading, title, 56.0f, kInk);
    return box;
}

// A paragraph of the consent panel's explanation, wrapped inside its box.
void PanelText(GameObject* box, float y, float height, const char* text) {
    AddText(Node("Text", box, {0.5f, 1.0f}, {0.0f, y}, {560.0f, height}), text, 32.0f, kInk, false)
        ->raycastTarget = false;
}

} // namespace

PauseMenu* BuildPauseMenu(UIGroup& group) {
    // Goes among the popups when there are any, and straight onto the canvas otherwise. The canvas
    // is used without a check, so the group must already have been filled by BuildInterface. Being
    // added after the rating popup, the menu lies above it.
    GameObject* parent = group.popups ? group.popups->gameObject() : group.canvas->gameObject();
    auto* go = Stretched("PauseMenu", parent);
    auto* menu = go->AddComponent<PauseMenu>();
    auto* dim = Stretched("BlackPanel", go);
    AddImage(dim, {0.0f, 0.0f, 0.0f, 0.6f}, ImageShape::Rect); // takes presses: the board waits

    constexpr Color kRow{0.2f, 0.33f, 0.44f, 1.0f};
    auto* box = MenuBox("MenuPanel", go, {600.0f, 640.0f}, "PAUSED");
    menu->menuPanel = box;
    // The order must match PauseMenu::Item, because Wire picks each handler by its position in the
    // list. The rows stand at 120, -30 and -180.
    const char* items[] = {"RESUME", "SETTINGS", "QUIT"};
    const Color faces[] = {kGreen, kRow, kBadge};
    for (int i = 0; i < 3; ++i)
        menu->menuButtons.emplace_back(
            MenuButton(items[i], box, {0.0f, 120.0f - 150.0f * static_cast<float>(i)}, items[i], faces[i])
                ->GetComponent<Button>());

    auto* settings = MenuBox("SettingsPanel", go, {620.0f, 1000.0f}, "SETTINGS");
    menu->settingsPanel = settings;
    // Counting up to Back relies on Back being the last Setting; a new setting has to go before it
    // to get a row. The five settings stand at 290, 165, 40, -85 and -210. Back would come at
    // -335, and the extra 40 that sets it apart puts it at -375.
    for (int s = 0; s <= static_cast<int>(PauseMenu::Setting::Back); ++s) {
        const auto setting = static_cast<PauseMenu::Setting>(s);
        const bool back = setting == PauseMenu::Setting::Back;
        Text* label = nullptr;
        auto* row = MenuButton(back ? "BtnBack" : "Setting", settings,
                               {0.0f, 290.0f - 125.0f * static_cast<float>(s) - (back ? 40.0f : 0.0f)},
                               PauseMenu::Label(setting), back ? kGreen : kRow, &label);
        menu->settingButtons.emplace_back(row->GetComponent<Button>());
        // Back has a fixed text and gets no entry, so positions 0 to 4 of settingLabels equal the
        // Setting values, which RefreshLabels depends on.
        if (!back)
            menu->settingLabels.emplace_back(label);
    }
    settings->SetActive(false);

    // The menu button, top right of the in-game screen.
    if (group.screenInGame)
        menu->btnOpen =
            IconButton("BtnMenu", group.screenInGame->gameObject(), {1.0f, 1.0f}, {-90.0f, -90.0f}, "menu")
                ->GetComponent<Button>();
    // Has to follow the creation of all the buttons, as it wires only those already in the lists
    // and records their present colours as the normal ones. The open button belongs to the in-game
    // screen, not to this object, so hiding the menu next does not hide it.
    menu->Wire();
    go->SetActive(false);
    return menu;
}

// The controller sits on the holder and the visible parts on a child canvas. Only the canvas is
// switched off at the end, so the controller's object stays active and can bring the canvas up
// later.
ConsentController* BuildConsentOverlay() {
    auto* holder = GameObject::Create("Consent");
    auto* consent = holder->AddComponent<ConsentController>();
    auto* canvasGo = GameObject::Create("CanvasConsent", holder->transform());
    canvasGo->AddComponent<RectTransform>()->Stretch();
    canvasGo->AddComponent<Canvas>()->sortingOrder = 2000; // above the game and any ad
    auto* scaler = canvasGo->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {720.0f, 1280.0f};
    scaler->matchWidthOrHeight = 0.5f;
    AddImage(Stretched("Backdrop", canvasGo), {0.06f, 0.16f, 0.28f, 1.0f}, ImageShape::Rect); // takes presses
    consent->canvasConsent = canvasGo;

    // Eight dots on a ring; the lit one goes round while the decision is pending.
    auto* loading = Node("Loading", canvasGo, {0.5f, 0.5f}, {0.0f, 0.0f}, {160.0f, 160.0f});
    for (int i = 0; i < 8; ++i) {
        // Each step is an eighth of a turn, about 0.785 radians. Sine for x and cosine for y start
        // the ring at the top and go clockwise: dot 0 is at (0, 60), dot 1 near (42, 42) and dot 2
        // at (60, 0). The creation order is therefore the order round the ring.
        const float a = static_cast<float>(i) * 0.785398f;
        auto* dot =
            Node("Dot", loading, {0.5f, 0.5f}, {60.0f * std::sin(a), 60.0f * std::cos(a)}, {28.0f, 28.0f});
        AddImage(dot, {1.0f, 1.0f, 1.0f, 0.25f}, ImageShape::Circle)->raycastTarget = false;
    }
    consent->loadingObj = loading;

    auto* panel = Node("PanelConsent", canvasGo, {0.5f, 0.5f}, {0.0f, 0.0f}, {640.0f, 760.0f});
    AddImage(panel, kButtonFace, ImageShape::RoundedRect, 48.0f);
    AddText(Node("Title", panel, {0.5f, 1.0f}, {0.0f, -80.0f}, {560.0f, 80.0f}), "Your privacy", 52.0f, kInk);
    PanelText(panel, -250.0f, 190.0f,
              "Pipeflow is free because it shows ads. We and our ad partners use data such as your "
              "device's ad identifier and rough location to choose and measure them.");
    PanelText(panel, -420.0f, 100.0f, "Press ACCEPT to agree. Our privacy policy tells how we use data.");
    auto* link = Node("BtnConsentURL", panel, {0.5f, 0.0f}, {0.0f, 230.0f}, {420.0f, 80.0f});
    // Transparent but still a raycast target, so the link can be pressed anywhere in its box and
    // not just on the letters.
    AddImage(link, {0.0f, 0.0f, 0.0f, 0.0f}, ImageShape::Rect);
    link->AddComponent<Button>();
    AddText(Stretched("Label", link), "Privacy policy", 38.0f, {0.15f, 0.45f, 0.85f, 1.0f})->raycastTarget =
        false;
    consent->btnConsentURL = link->GetComponent<Button>();
    auto* accept = WideButton("BtnAccept", panel, {0.0f, -260.0f}, "ACCEPT", "check", kGreen);
    accept->GetComponent<RectTransform>()->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    consent->btnAccept = accept->GetComponent<Button>();
    consent->panelConsent = panel;
    // The panel and the canvas are separate switches. Activating the canvas alone shows the
    // backdrop and the ring of dots; the panel appears only when it is activated as well.
    panel->SetActive(false);
    canvasGo->SetActive(false);
    return consent;
}

// Creates the screens first, then the popups, and last fills the lists that tell each end screen
// what to hide. Those lists refer to the other screens, so they can be filled only when all of
// them exist.
UIGroup* BuildInterface() {
    auto* root = GameObject::Create("UI");
    auto* group = root->AddComponent<UIGroup>();
    auto* canvasGo = GameObject::Create("Canvas", root->transform());
    group->canvas = canvasGo->AddComponent<Canvas>();
    auto* scaler = canvasGo->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {720.0f, 1280.0f};
    // Gives width and height equal weight in the scaling, so neither a wide nor a tall window is
    // fitted by one side alone.
    scaler->matchWidthOrHeight = 0.5f;
    group->canvasScaler = scaler;
    group->eventSystem = GameObject::Create("EventSystem", root->transform());

    auto* ads = Node("BottomAds", canvasGo, {0.5f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    auto* adsRect = ads->GetComponent<RectTransform>();
    // Anchored to both bottom corners with the pivot on the bottom edge, so the strip follows the
    // canvas width and grows upwards when it is given a height. It is built with no size of its
    // own.
    adsRect->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    adsRect->pivot = {0.5f, 0.0f};
    group->bottomAds = adsRect;

    auto* hello = Node("TextHello", canvasGo, {0.5f, 1.0f}, {0.0f, -170.0f}, {400.0f, 40.0f});
    group->textHello =
        AddText(hello, "", 24.0f, {1.0f, 1.0f, 1.0f, 0.0f}, false); // kept for testers, not drawn

    group->screenInGame = BuildInGame(canvasGo);
    group->screenLevelWin =
        BuildWin("ScreenLevelWin", canvasGo, {0.06f, 0.16f, 0.28f, 0.55f}, kWhite, "LEVEL COMPLETE!");
    group->screenLevelWinCloud =
        BuildWin("ScreenLevelWinCloud", canvasGo, {0.93f, 0.96f, 1.0f, 0.6f}, kInk, "WELL DONE!");
    group->screenLevelLose = BuildLose(canvasGo);
    // Popups above every screen.
    auto* popupsGo = Stretched("Popups", canvasGo);
    auto* popups = popupsGo->AddComponent<Popups>();
    popups->popupRating = BuildRatingPopup(popupsGo);
    group->popups = popups;

    // Win and lose screens fade the in-game screen out and drop each other at once.
    ScreenUI* wins[] = {group->screenLevelWin.Get(), group->screenLevelWinCloud.Get()};
    ScreenUI* lose = group->screenLevelLose.Get();
    ScreenUI* inGame = group->screenInGame.Get();
    for (ScreenUI* w : wins) {
        w->listHideHaveEffect = {Ref<ScreenUI>(inGame)};
        // Each win screen names the lose screen and the other win screen, never itself: for
        // wins[0] the second entry is wins[1], and the reverse.
        w->listHideNoEffect = {Ref<ScreenUI>(lose), Ref<ScreenUI>(w == wins[0] ? wins[1] : wins[0])};
    }
    lose->listHideHaveEffect = {Ref<ScreenUI>(inGame)};
    lose->listHideNoEffect = {Ref<ScreenUI>(wins[0]), Ref<ScreenUI>(wins[1])};
    // The other screens were already hidden by their own builders, so after this none shows until
    // other code asks for one.
    inGame->gameObject()->SetActive(false);
    return group;
}

} // namespace Kelvo
