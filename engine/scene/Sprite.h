#pragma once

#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

#include <string>
#include <vector>

namespace engine {

// A rectangle of a texture, as an animation frame.
class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(Texture2D* texture, Rect rect);
    static SpriteFrame* createWithFile(const std::string& fileName);
    bool init(Texture2D* texture, Rect rect);
    Texture2D* texture() const { return m_texture.get(); }
    Rect rect() const { return m_rect; }

private:
    RefPtr<Texture2D> m_texture;
    Rect m_rect;
};

// Frames with one delay each (seconds per frame).
class Animation : public Ref {
public:
    static Animation* create(float delayPerFrameSeconds = 0.0f);
    bool init(float delayPerFrameSeconds);
    void addFrame(SpriteFrame* frame);
    void addFrameWithFileName(const std::string& fileName);
    void setDelayPerFrame(float seconds) { m_delayPerFrameSeconds = seconds; }
    float delayPerFrame() const { return m_delayPerFrameSeconds; }
    const std::vector<RefPtr<SpriteFrame>>& frames() const { return m_frames; }
    float durationSeconds() const { return m_delayPerFrameSeconds * static_cast<float>(m_frames.size()); }

private:
    float m_delayPerFrameSeconds = 0.0f;
    std::vector<RefPtr<SpriteFrame>> m_frames;
};

// An image on screen; anchored at its centre by default.
class Sprite : public Node {
public:
    Sprite() = default;
    // Content size = the image's size. A missing file still makes a sprite
    // (drawn as a labelled box of the size the resource table gives).
    static Sprite* create(const std::string& fileName);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* create();

    bool init() override;
    bool initWithFile(const std::string& fileName);
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, Rect rect);

    // Swaps the image but keeps the texture rectangle and content size.
    void setTexture(Texture2D* texture);
    void setTexture(const std::string& fileName);
    Texture2D* texture() const { return m_texture.get(); }
    // Sets the part of the texture drawn and the content size.
    void setTextureRect(Rect rect);
    Rect textureRect() const { return m_textureRect; }
    // Sets texture, rectangle and content size (animation frames).
    void setDisplayFrame(SpriteFrame* frame);
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    // Mirrors only the drawing.
    void setFlipX(bool flip) { m_flipX = flip; }
    void setFlipY(bool flip) { m_flipY = flip; }
    bool isFlipX() const { return m_flipX; }
    bool isFlipY() const { return m_flipY; }
    void setAdditiveBlend(bool additive) { m_additive = additive; }

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;
    std::string typeName() const override { return "Sprite"; }
    std::string describeContent() const override;

private:
    RefPtr<Texture2D> m_texture;
    Rect m_textureRect;
    bool m_flipX = false;
    bool m_flipY = false;
    bool m_additive = false;
};

} // namespace engine
