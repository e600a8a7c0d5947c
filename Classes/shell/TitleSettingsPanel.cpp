/*
 * Builds a small menu whose sound and share buttons wait under a gear and glide out when it is
 * pressed. Every item reports to one callback, which branches on the item's tag to open or close
 * the row, switch the sound or share a picture of the screen. Named timers on the title layer undo
 * the temporary locks: they enable the buttons, bring back the promotion button and restore the
 * layer's touches. create_SettingPanel must run before anything else, because the other methods
 * use the item pointers unchecked.
 */
#include "shell/TitleSettingsPanel.h"

#include "engine/actions/Actions.h"
#include "engine/actions/EaseActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/effects/RenderTexture.h"
#include "engine/menu/Menu.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "shell/Globals.h"
#include "shell/demoClass.h"

#include <string>

namespace {

// Positions are in the panel menu's space; the menu sits at (0, 270), so the
// gear's (70, 670) is the screen point (70, 940).
constexpr engine::Point kGearPoint{70.0f, 670.0f};
constexpr engine::Point kPanelMenuPoint{0.0f, 270.0f};
constexpr engine::Point kSpareItemPoint{10000000.0f, 10000000.0f};
constexpr int kPanelMenuZ = 50000;

struct PanelButton {
    int tag;
    const char* image;
};
// The three image buttons, all built on the gear's point.
constexpr PanelButton kGearButton{TitleSettingsPanel::gearTag, "Menu_Setting.png"};
constexpr PanelButton kSoundButton{TitleSettingsPanel::soundTag, "Menu_SoundOn.png"};
constexpr PanelButton kShareButton{TitleSettingsPanel::shareTag, "share.png"};

constexpr const char* kSoundOnImage = "Menu_SoundOn.png";
constexpr const char* kSoundOffImage = "Menu_SoundOff.png";
constexpr const char* kClickSound = "BtnpressSound.m4a";
constexpr const char* kScreenshotFile = "Image_Save.png";

// Volumes of the sound switch (the game's own scale, above 1.0).
constexpr float kSoundOnVolume = 10.0f;
constexpr float kSoundOffVolume = 0.0f;

// Seconds.
constexpr float kGlideSeconds = 1.0f;
// As long as the glide, so the buttons become pressable as they arrive; a change to one needs the
// same change to the other.
constexpr float kEnableAfterOpenSeconds = 1.0f;
// Times both the disabled sound and share buttons and the title layer's own touch lock, so the two
// end together.
constexpr float kShareLockSeconds = 2.0f;
constexpr float kMoreButtonAfterShareSeconds = 0.5f;
// Points between a button and its left neighbour in the open row.
constexpr float kRowGapPoints = 15.0f;

// Where the share moves the Play menu while the picture is taken.
constexpr engine::Point kOutOfPicturePoint{100000000.0f, 100000000.0f};

// Timer names on the title layer.
constexpr const char* kEnabledPanelTimer = "TitleSettingsPanel::EnabledPanel";
constexpr const char* kMoreDelayTimer = "TitleSettingsPanel::More_delay";
constexpr const char* kTouchEnableTimer = "TitleSettingsPanel::TouchEnable";

// Any value other than 1 counts as off.
const char* soundImage() {
    return Sound_Check == 1 ? kSoundOnImage : kSoundOffImage;
}

// Each state gets a sprite of its own, since a node can have only one parent.
void setBothImages(engine::MenuItemImage* item, const char* image) {
    item->setNormalImage(engine::Sprite::create(image));
    item->setSelectedImage(engine::Sprite::create(image));
}

} // namespace

// playMenu may be null: share() then simply has no menu to move aside.
void TitleSettingsPanel::create_SettingPanel(engine::Layer* title, engine::Node* playMenu) {
    m_title = title;
    m_playMenu = playMenu;

    auto makeButton = [this](const PanelButton& button) {
        engine::MenuItemImage* item =
            engine::MenuItemImage::create(button.image, button.image, this, &TitleSettingsPanel::ActionOnSettingPanel);
        item->setScale(1.0f);
        item->setTag(button.tag);
        item->setPosition(kGearPoint);
        return item;
    };
    m_gearItem = makeButton(kGearButton);
    m_panelSoundItem = makeButton(kSoundButton);
    m_shareItem = makeButton(kShareButton);

    engine::MenuItem* spareA = engine::MenuItem::create(this, &TitleSettingsPanel::ActionOnSettingPanel);
    spareA->setTag(spareTagA);
    spareA->setPosition(kSpareItemPoint);
    engine::MenuItem* spareB = engine::MenuItem::create(this, &TitleSettingsPanel::ActionOnSettingPanel);
    spareB->setTag(spareTagB);
    spareB->setPosition(kSpareItemPoint);

    // The gear comes last, so it is drawn over the two buttons that wait under it.
    m_panelMenu = engine::Menu::create({m_panelSoundItem, m_shareItem, spareA, spareB, m_gearItem});
    m_panelMenu->setPosition(engine::Point(0.0f, 0.0f));
    m_title->addChild(m_panelMenu, kPanelMenuZ);
    m_panelMenu->setPosition(kPanelMenuPoint);

    // The button was made with the sound-on picture; this corrects it when Sound_Check is already
    // off as the title is built.
    setBothImages(m_panelSoundItem, soundImage());

    // Both buttons lie on the gear's point while closed, so they stay disabled and leave the press
    // to the gear.
    m_panelSoundItem->setEnabled(false);
    m_shareItem->setEnabled(false);
    spareA->setEnabled(false);
    m_panelOpen = 0;
}

void TitleSettingsPanel::ActionOnSettingPanel(engine::MenuItem* item) {
    if (!item) return;
    switch (item->tag()) {
    case gearTag:
        if (m_panelOpen == 0)
            openPanel();
        else
            closePanel();
        break;
    case soundTag:
        toggleSound();
        break;
    case shareTag:
        share();
        break;
    default:
        // The image-less items lie where no touch reaches.
        break;
    }
}

void TitleSettingsPanel::openPanel() {
    playPanelClick();
    m_panelOpen = 1;
    DisabledPanel();
    // A pending timer is dropped first, so the wait counts in full from this press.
    unscheduleOnTitle(kEnabledPanelTimer);
    scheduleOnTitle(kEnabledPanelTimer, &TitleSettingsPanel::EnabledPanel, kEnableAfterOpenSeconds);

    engine::MenuItemImage* buttons[] = {m_panelSoundItem, m_shareItem};
    for (int i = 1; i <= 2; ++i) {
        engine::MenuItemImage* item = buttons[i - 1];
        // Ends a glide still under way, so that two moves don't pull the same button to different
        // points.
        item->stopAllActions();
        m_gearItem->setScale(1.0f);
        // The scale is reset before openPosition() measures the bounding box; a scaled button
        // would otherwise shift its own target.
        m_panelSoundItem->setScale(1.0f);
        m_shareItem->setScale(1.0f);
        // The ease runs a little past the target and settles back.
        item->runAction(engine::EaseBackOut::create(engine::MoveTo::create(kGlideSeconds, openPosition(item, i))));
    }
}

void TitleSettingsPanel::closePanel() {
    // Without this, opening and closing again 0.4 s later would let the old timer enable the
    // buttons 0.6 s after the close, while they glide home.
    unscheduleOnTitle(kEnabledPanelTimer);
    playPanelClick();
    m_panelOpen = 0;

    for (engine::MenuItemImage* item : {m_panelSoundItem, m_shareItem}) {
        item->stopAllActions();
        m_gearItem->setScale(1.0f);
        m_panelSoundItem->setScale(1.0f);
        m_shareItem->setScale(1.0f);
        item->setEnabled(false);
        // The glide takes 1.0 s from wherever the button is, so one caught halfway out travels
        // home at half the speed.
        item->runAction(engine::MoveTo::create(kGlideSeconds, kGearPoint));
    }
}

// Uses the item's own width, so the 15-point gap is exact only for buttons of equal width. With a
// width of 80 and the gear at x 70, sound goes to 70 + 95 = 165 and share to 70 + 190 = 260.
engine::Point TitleSettingsPanel::openPosition(engine::Node* item, int index) const {
    const float width = item->boundingBox().size.width;
    const engine::Point gear = m_gearItem->position();
    return {gear.x + static_cast<float>(index) * (width + kRowGapPoints), gear.y};
}

void TitleSettingsPanel::toggleSound() {
    playPanelClick();
    engine::AudioEngine& audio = engine::audioEngine();
    // The music is only silenced, never paused.
    if (Sound_Check == 1) {
        Sound_Check = 0;
        audio.setBackgroundMusicVolume(kSoundOffVolume);
        audio.setEffectsVolume(kSoundOffVolume);
    } else {
        Sound_Check = 1;
        audio.setBackgroundMusicVolume(kSoundOnVolume);
        audio.setEffectsVolume(kSoundOnVolume);
    }
    // Must follow the change of Sound_Check, which soundImage() reads.
    setBothImages(m_panelSoundItem, soundImage());
}

// Locks the controls and sets the timers that release them, clears the Play menu and panel out of
// view, draws the scene into a texture and saves it, then puts everything back. The timers don't
// depend on the result, so a failed capture unlocks the title just the same.
void TitleSettingsPanel::share() {
    demoClass::YulPromotion_HideMoreButton();

    DisabledPanel();
    scheduleOnTitle(kEnabledPanelTimer, &TitleSettingsPanel::EnabledPanel, kShareLockSeconds);
    scheduleOnTitle(kMoreDelayTimer, &TitleSettingsPanel::More_delay, kMoreButtonAfterShareSeconds);
    m_title->setTouchEnabled(false);
    scheduleOnTitle(kTouchEnableTimer, &TitleSettingsPanel::TouchEnable, kShareLockSeconds);

    // This click's id is not kept, and the last panel click plays on.
    engine::audioEngine().playEffect(kClickSound);

    engine::TextureCache::shared().removeAllTextures();

    // The window in design units, as whole numbers. Never added to the scene:
    // the pool frees it at the end of the frame.
    const engine::Size window = engine::Director::shared().winSize();
    engine::RenderTexture* picture =
        engine::RenderTexture::create(static_cast<int>(window.width), static_cast<int>(window.height));

    // The picture shows neither the Play button nor the panel.
    const engine::Point playMenuPoint = m_playMenu ? m_playMenu->position() : engine::Point();
    // The old position was read just before, because it is needed to put the menu back after the
    // capture.
    if (m_playMenu) m_playMenu->setPosition(kOutOfPicturePoint);
    HideSettingPanel();

    bool saved = false;
    // With no render texture, saved stays false: the failure is logged, the screen is restored and
    // no share sheet opens.
    if (picture) {
        picture->setPosition(engine::Point(My_ScreenSize.width / 2.0f, My_ScreenSize.height / 2.0f));
        picture->begin();
        // Draws from the parent when there is one, so the title's sibling nodes are in the picture
        // too.
        picture->visit(m_title->parent() ? m_title->parent() : m_title);
        picture->end();
        saved = picture->saveToFile(kScreenshotFile, engine::RenderTexture::SavedAlpha::Opaque);
    }
    engine::log(saved ? "Image Captured Successfully" : "Image Capture Failed");

    // Restored whatever the outcome, and before the share sheet is asked for. The sound and share
    // buttons are visible again here but stay disabled until the 2.0 s timer.
    ShowSettingPanel();
    if (m_playMenu) m_playMenu->setPosition(playMenuPoint);

    // Only a picture that was written is handed to the share sheet.
    if (saved) demoClass::Open_Share_Sheet();
}

// Stopping the previous click keeps quick presses from piling up.
void TitleSettingsPanel::playPanelClick() {
    engine::AudioEngine& audio = engine::audioEngine();
    audio.stopEffect(m_clickEffectId);
    m_clickEffectId = audio.playEffect(kClickSound);
}

void TitleSettingsPanel::EnabledPanel() {
    m_panelSoundItem->setEnabled(true);
    m_shareItem->setEnabled(true);
}

// openPanel() and share() pair this with a timer for EnabledPanel; closePanel() disables the items
// itself and sets no timer.
void TitleSettingsPanel::DisabledPanel() {
    m_panelSoundItem->setEnabled(false);
    m_shareItem->setEnabled(false);
}

void TitleSettingsPanel::ShowSettingPanel() {
    m_gearItem->setVisible(true);
    m_panelSoundItem->setVisible(true);
    m_shareItem->setVisible(true);
}

// Changes visibility only; positions and enabled states stay, so the row returns as it was.
void TitleSettingsPanel::HideSettingPanel() {
    m_gearItem->setVisible(false);
    m_panelSoundItem->setVisible(false);
    m_shareItem->setVisible(false);
}

// Undoes the hide at the start of share(), whether or not a picture was saved.
void TitleSettingsPanel::More_delay() {
    demoClass::YulPromotion_ShowMoreButton();
}

void TitleSettingsPanel::TouchEnable() {
    m_title->setTouchEnabled(true);
}

// The name is the handle for cancelling, so each kind of step has its own.
void TitleSettingsPanel::scheduleOnTitle(const char* name, void (TitleSettingsPanel::*step)(), float delaySeconds) {
    m_title->scheduleNamed(
        name, [this, step](float) { (this->*step)(); }, delaySeconds, false);
}

// Used only for the EnabledPanel timer: closing the panel during a share leaves TouchEnable
// pending, and the title still gets its touches back.
void TitleSettingsPanel::unscheduleOnTitle(const char* name) {
    m_title->unscheduleNamed(name);
}
