#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
class Sprite;
} // namespace engine

// The first scene of every launch: the maker's splash picture with a play
// picture on top. A touch that ends on the play picture starts the
// background music and opens the title. No timer; the back key only makes
// the bridge's back-key call.
class SplashActivity : public engine::Layer {
public:
    static engine::Scene* scene();
    static SplashActivity* create();

    bool init() override;
    void touchesBegan(const engine::TouchSet& touches) override;
    void touchesMoved(const engine::TouchSet& touches) override;
    void touchesEnded(const engine::TouchSet& touches) override;
    void keyBackClicked() override;
    std::string typeName() const override { return "SplashActivity"; }

    // The splash's banner-room operations (see BannerRoom), fixed at the top
    // or the bottom edge; nothing calls them.
    void ScaleMyViewBottomAds();
    void ScaleMyViewTopAds();

    engine::Sprite* playPicture() const { return m_playPicture; }
    engine::Point touchPoint() const { return m_touchPoint; }

private:
    // The first touch of the set, in GL coordinates, into this layer's space.
    void storeTouchPoint(const engine::TouchSet& touches);

    engine::Size m_winSize;
    engine::Sprite* m_splashPicture = nullptr;
    engine::Sprite* m_playPicture = nullptr; // its bounding box is the only touch target
    engine::Point m_touchPoint;
    float m_pictureScaleX = 0.0f; // window width / 768
    float m_pictureScaleY = 0.0f; // window height / 1024
};
