/*
 * Opens and closes popups by scaling their main panel, and handles the three answers to the rating
 * request. Awake wires the buttons once through SetUp; a click then records its tracking event,
 * stores the choice where there is one, and ends in Hide.
 */
#include "ui/Popups.h"

#include "framework/EventController.h"
#include "framework/EventList.h"
#include "persistence/DataController.h"
#include "persistence/PlayerSecret.h"
#include "platform/device/Device.h"
#include "services/ServicesController.h"
#include "services/analytics/TrackingEvents.h"
#include "ui/CommonButton.h"

namespace Kelvo {

// Show and hide share this name, so starting one can stop the other.
std::string BasePopup::TweenName() const {
    return "Anim" + std::to_string(GetInstanceID());
}

void BasePopup::Awake() {
    if (!m_IsSetUp) {
        m_IsSetUp = true;
        SetUp();
    }
}

void BasePopup::SetUp() {
    // The listener may outlive the popup, so it tests the reference on each click.
    const Ref<BasePopup> self(this);
    SetEvent(btnClose, [self] {
        if (self)
            self->OnHideClick();
    });
}

void BasePopup::OnDestroy() {
    Tweens::Kill(TweenName());
}

void BasePopup::Show() {
    EventController::RaiseEvent(EventList::GamePlay::ON_SHOW_POPUP);
    gameObject()->SetActive(true);
    if (blackPanel)
        blackPanel->SetActive(isShowBlackPanel);
    if (isHaveAnim && mainPanel) {
        Tweens::Kill(TweenName());
        // The panel starts from nothing on each show, even if a hide was cut short.
        mainPanel->SetLocalScale(Vector3(0.0f));
        Tweens::DoScale(mainPanel.Get(), 1.0f, TWEEN_TIME)->SetEase(Ease::OutBack)->SetId(TweenName());
    }
}

void BasePopup::Hide() {
    EventController::RaiseEvent(EventList::GamePlay::ON_HIDE_POPUP);
    if (!isHaveAnim || !mainPanel) {
        gameObject()->SetActive(false);
        return;
    }
    Tweens::Kill(TweenName());
    // The object stays active until the panel has shrunk, then switches off.
    const Ref<GameObject> self(gameObject());
    Tweens::DoScale(mainPanel.Get(), 0.0f, TWEEN_TIME)
        ->SetEase(Ease::InBack)
        ->SetId(TweenName())
        ->OnComplete([self] {
            if (self)
                self->SetActive(false);
        });
}

void BasePopup::OnHideClick() {
    Hide();
}

void PopupRating::SetUp() {
    BasePopup::SetUp();
    const Ref<PopupRating> self(this);
    SetEvent(btnLoveIt, [self] {
        if (self)
            self->OnClickLoveIt();
    });
    SetEvent(btnNoThank, [self] {
        if (self)
            self->OnClickNoThank();
    });
}

void PopupRating::Hide() {
    BasePopup::Hide();
    // With an animation, this runs as the closing starts, not when it ends.
    if (m_OnHide)
        m_OnHide();
}

void PopupRating::OnHideClick() {
    // Closing does not set isClickedRate, unlike the other two answers.
    if (auto* services = Services())
        services->PushEvent(TrackingEvent::RatingClickClose());
    Hide();
}

void PopupRating::OnClickLoveIt() {
    if (auto* services = Services())
        services->PushEvent(TrackingEvent::RatingClickLoveIt());
    PlayerData()->isClickedRate = true;
    // Saved before the store page opens, since the player leaves the game there.
    if (auto* data = Controllers::Get<DataController>())
        data->SaveData();
    Device::OpenUrl("market://details?id=" + Application::identifier());
    Hide();
}

void PopupRating::OnClickNoThank() {
    if (auto* services = Services())
        services->PushEvent(TrackingEvent::RatingClickNoThank());
    PlayerData()->isClickedRate = true;
    if (auto* data = Controllers::Get<DataController>())
        data->SaveData();
    Hide();
}

} // namespace Kelvo
