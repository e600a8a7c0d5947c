#pragma once

#include "engine/scene/Layer.h"
#include "shell/TitleSettingsPanel.h"

namespace engine {
class Menu;
class MenuItem;
class MenuItemImage;
class ParticleSystem;
class Scene;
class Sprite;
} // namespace engine

// The title scene. The game's title drops in from above and bounces into
// place, a voice reads it (and reads it again on a tap), and the Play button
// shows after a pause, wobbles and opens the level map. The settings panel at
// the top left (sound switch and share) is built last, onto this layer.
//
// Timeline from the build: 0-3.0 s the title falls; 1.0 s the back key is
// live; 2-4 s the Play button shows; 4.0 s the title voice plays.
class HelloWorld : public engine::Layer {
public:
    // Menu-item tags.
    static constexpr int playTag = 1;
    static constexpr int soundTag = 2;

    static engine::Scene* scene();
    static HelloWorld* create();

    bool init() override;
    void touchesBegan(const engine::TouchSet& touches) override;
    void touchesMoved(const engine::TouchSet& touches) override;
    void touchesEnded(const engine::TouchSet& touches) override;
    void keyBackClicked() override;
    std::string typeName() const override { return "HelloWorld"; }

    // Plays the title voice (4.0 s after the build).
    void Title_Sound();
    // A tap on the title: reads it again and takes no tap for 2.0 s.
    void Game_TitleAction();
    void Game_TitleAction_ONOFF();
    // The target of the Play button and of the off-screen sound button.
    void Menu_Action(engine::MenuItem* item);
    // Opens the level map.
    void PlayAction();
    // The off-screen sound button's toggle; no touch reaches it.
    void SoundAction();
    void setkey_back_enable();

    // The scene's own banner-room operations (see BannerRoom); nothing calls them.
    void ScaleMyView_Init();
    void ScaleMyView();

    // --- What the title shows (for the checks of tests and tools) --------------
    engine::Point touchPoint() const { return m_touchPoint; }
    engine::Sprite* background() const { return m_background; }
    engine::ParticleSystem* backgroundParticles() const { return m_backgroundParticles; }
    engine::MenuItemImage* titleItem() const { return m_titleItem; }
    engine::Menu* titleMenu() const { return m_titleMenu; }
    engine::MenuItemImage* playItem() const { return m_playItem; }
    engine::Menu* playMenu() const { return m_playMenu; }
    engine::MenuItemImage* soundItem() const { return m_soundItem; }
    engine::Menu* soundMenu() const { return m_soundMenu; }
    TitleSettingsPanel& settingsPanel() { return m_settingsPanel; }

private:
    void buildScene();
    void storeTouchPoint(const engine::TouchSet& touches);

    engine::Point m_touchPoint; // GL coordinates; nothing reads it
    engine::Sprite* m_background = nullptr;
    engine::ParticleSystem* m_backgroundParticles = nullptr;
    engine::MenuItemImage* m_titleItem = nullptr;
    engine::Menu* m_titleMenu = nullptr;
    engine::MenuItemImage* m_playItem = nullptr;
    engine::Menu* m_playMenu = nullptr;
    engine::MenuItemImage* m_soundItem = nullptr;
    engine::Menu* m_soundMenu = nullptr;
    // Built last; its menu and timers live on this layer.
    TitleSettingsPanel m_settingsPanel;
};
