#include "shell/AlertView.h"

#include "engine/actions/CallActions.h"
#include "engine/actions/ColorActions.h"
#include "engine/actions/ScaleActions.h"
#include "engine/actions/Sequence.h"
#include "engine/menu/Menu.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

namespace {

constexpr const char* kBackdropImage = "alertbg.png";
constexpr const char* kBodyImage = "alert_body.png";
constexpr const char* kButtonImage = "alert_button1.png";

constexpr int kBackdropZ = 1000;
constexpr int kBodyZ = 1001;
constexpr engine::Color3B kBackdropTint{255, 0, 0};
constexpr engine::Color3B kButtonTextColour{0, 0, 0};

constexpr float kTitleFontSize = 25.0f;
constexpr float kTextFontSize = 20.0f;
// Points: the buttons' gap, the menu's lift above the body's bottom edge, the
// labels' distances below its top edge and the message's side margins together.
constexpr float kButtonGapPoints = 7.0f;
constexpr float kButtonLiftPoints = 16.0f;
constexpr float kTitleBelowTopPoints = 40.0f;
constexpr float kMessageBelowTopPoints = 100.0f;
constexpr float kMessageMarginsPoints = 20.0f;

constexpr float kBackdropFadeSeconds = 0.1f;
constexpr int kBackdropOpacity = 225;

// The pop-in: scale-to steps of the body.
struct ScaleStep {
    float durationSeconds;
    float scale;
};
constexpr ScaleStep kPopIn[] = {{0.15f, 1.1f}, {0.1f, 0.9f}, {0.05f, 1.0f}};

engine::Label* buttonLabel(const char* text, engine::Size buttonSize) {
    engine::Label* label = engine::Label::create(text ? text : "", AlertView::fontName, kTextFontSize);
    label->setPosition(engine::Point(buttonSize.width / 2.0f, buttonSize.height / 2.0f));
    label->setColor(kButtonTextColour);
    return label;
}

} // namespace

AlertView* AlertView::create(const char* title, const char* message, const char* button1Text, const char* button2Text,
                             engine::Ref* target, Selector button1Selector, Selector button2Selector) {
    return engine::createObject<AlertView>(title, message, button1Text, button2Text, target, button1Selector,
                                           button2Selector);
}

bool AlertView::init(const char* title, const char* message, const char* button1Text, const char* button2Text,
                     engine::Ref* target, Selector button1Selector, Selector button2Selector) {
    m_target = target;
    m_button1Selector = button1Selector;
    m_button2Selector = button2Selector;

    // Registered as a touch layer, but it handles no touch itself: what misses
    // the buttons reaches what lies beneath.
    setTouchEnabled(true);

    const engine::Size window = engine::Director::shared().winSize();
    setPosition(engine::Point(window.width / 2.0f, window.height / 2.0f));

    engine::Sprite* backdrop = engine::Sprite::create(kBackdropImage);
    backdrop->setPosition(engine::Point(0.0f, 0.0f));
    backdrop->setColor(kBackdropTint);
    backdrop->setOpacity(0);
    addChild(backdrop, kBackdropZ);

    engine::Sprite* body = engine::Sprite::create(kBodyImage);
    body->setPosition(engine::Point(0.0f, 0.0f));
    addChild(body, kBodyZ);
    const engine::Size bodySize = body->contentSize();

    engine::MenuItemImage* item1 =
        engine::MenuItemImage::create(kButtonImage, kButtonImage, this, &AlertView::button1Callback);
    engine::MenuItemImage* item2 =
        engine::MenuItemImage::create(kButtonImage, kButtonImage, this, &AlertView::button2Callback);
    engine::Menu* menu = engine::Menu::create({item1, item2});
    menu->alignItemsHorizontallyWithPadding(kButtonGapPoints);
    menu->setPosition(engine::Point(bodySize.width / 2.0f, item1->contentSize().height / 2.0f + kButtonLiftPoints));
    body->addChild(menu);

    engine::Label* titleLabel = engine::Label::create(title ? title : "", fontName, kTitleFontSize);
    titleLabel->setPosition(engine::Point(bodySize.width / 2.0f, bodySize.height - kTitleBelowTopPoints));
    body->addChild(titleLabel);

    // Fixed width, as tall as the text needs: a long message grows up and
    // down alike around its centre.
    engine::Label* messageLabel = engine::Label::create(message ? message : "", fontName, kTextFontSize,
                                                        engine::Size(bodySize.width - kMessageMarginsPoints, 0.0f),
                                                        engine::TextAlignment::Center);
    messageLabel->setPosition(engine::Point(bodySize.width / 2.0f, bodySize.height - kMessageBelowTopPoints));
    body->addChild(messageLabel);

    // Both buttons have the same image, so each label is centred by the
    // other item's size.
    item1->addChild(buttonLabel(button1Text, item2->contentSize()));
    item2->addChild(buttonLabel(button2Text, item1->contentSize()));

    backdrop->runAction(engine::FadeTo::create(kBackdropFadeSeconds, kBackdropOpacity));
    body->runAction(engine::Sequence::create({engine::ScaleTo::create(kPopIn[0].durationSeconds, kPopIn[0].scale),
                                              engine::ScaleTo::create(kPopIn[1].durationSeconds, kPopIn[1].scale),
                                              engine::ScaleTo::create(kPopIn[2].durationSeconds, kPopIn[2].scale)}));
    return true;
}

void AlertView::button1Callback(engine::Ref*) {
    press(m_button1Selector);
}

void AlertView::button2Callback(engine::Ref*) {
    press(m_button2Selector);
}

void AlertView::press(Selector selector) {
    ++m_pendingPresses;
    engine::Ref* target = m_target;
    // The target gets itself as the argument, not the alert or the item.
    engine::FiniteTimeAction* call = nullptr;
    if (target && selector)
        call = engine::CallFuncO::create(target, selector, target);
    else
        call = engine::CallFunc::create([] {});
    runAction(engine::Sequence::create({call, engine::CallFunc::create(this, &AlertView::cleanUpCallback)}));
}

void AlertView::cleanUpCallback() {
    if (m_removed) return;
    if (m_pendingPresses > 0) --m_pendingPresses;
    // Another press's call is still to run in this step: it removes the alert.
    if (m_pendingPresses > 0) return;
    m_removed = true;
    // Kept alive to the end of the frame: this runs inside the alert's own action.
    retain();
    autorelease();
    removeFromParent(true);
}

void AlertView::blank() {}
