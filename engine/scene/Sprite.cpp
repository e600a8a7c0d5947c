/*
 * Builds sprites, texture frames and frame lists, and turns a sprite's state into one quad for the
 * renderer. File names go through the shared TextureCache; the sprite factories then end in
 * initWithTexture, apart from the plain create(), which leaves the sprite without a texture.
 * setTextureRect ties the content size to the rectangle shown, so anchor, bounding box and drawing
 * agree when a frame is swapped in.
 */
#include "engine/scene/Sprite.h"

#include "engine/render/Renderer.h"

namespace engine {

// --- SpriteFrame --------------------------------------------------------------

SpriteFrame* SpriteFrame::create(Texture2D* texture, Rect rect) {
    return createObject<SpriteFrame>(texture, rect);
}

SpriteFrame* SpriteFrame::createWithFile(const std::string& fileName) {
    Texture2D* texture = TextureCache::shared().addImage(fileName);
    // Tested before texture->size() is read; callers must expect null.
    if (!texture) return nullptr;
    return create(texture, Rect(Point(), texture->size()));
}

bool SpriteFrame::init(Texture2D* texture, Rect rect) {
    if (!texture) return false;
    m_texture.reset(texture);
    m_rect = rect;
    return true;
}

// --- Animation ----------------------------------------------------------------

Animation* Animation::create(float delayPerFrameSeconds) {
    return createObject<Animation>(delayPerFrameSeconds);
}

bool Animation::init(float delayPerFrameSeconds) {
    m_delayPerFrameSeconds = delayPerFrameSeconds;
    return true;
}

void Animation::addFrame(SpriteFrame* frame) {
    // A null frame is skipped, so a file that gives no texture also shortens the animation: three
    // names with one failing, at 0.1 s each, last 0.2 s.
    if (frame) m_frames.emplace_back(frame);
}

void Animation::addFrameWithFileName(const std::string& fileName) {
    addFrame(SpriteFrame::createWithFile(fileName));
}

// --- Sprite -------------------------------------------------------------------

Sprite* Sprite::create(const std::string& fileName) {
    Sprite* sprite = new (std::nothrow) Sprite();
    if (sprite && sprite->initWithFile(fileName)) {
        sprite->autorelease();
        return sprite;
    }
    // Drops the reference held since construction, which destroys the failed sprite. A successful
    // one is autoreleased instead, so a caller keeps it by retaining it or adding it to a parent.
    if (sprite) sprite->release();
    return nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    Sprite* sprite = new (std::nothrow) Sprite();
    if (sprite && sprite->initWithTexture(texture)) {
        sprite->autorelease();
        return sprite;
    }
    if (sprite) sprite->release();
    return nullptr;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return nullptr;
    Sprite* sprite = new (std::nothrow) Sprite();
    if (sprite && sprite->initWithTexture(frame->texture(), frame->rect())) {
        sprite->autorelease();
        return sprite;
    }
    if (sprite) sprite->release();
    return nullptr;
}

Sprite* Sprite::create() {
    return createObject<Sprite>();
}

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::initWithFile(const std::string& fileName) {
    if (fileName.empty()) return false;
    return initWithTexture(TextureCache::shared().addImage(fileName));
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) return false;
    return initWithTexture(texture, Rect(Point(), texture->size()));
}

bool Sprite::initWithTexture(Texture2D* texture, Rect rect) {
    init();
    m_texture.reset(texture);
    setTextureRect(rect);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    m_texture.reset(texture);
}

void Sprite::setTexture(const std::string& fileName) {
    // An empty name leaves the present texture alone.
    if (!fileName.empty()) setTexture(TextureCache::shared().addImage(fileName));
}

void Sprite::setTextureRect(Rect rect) {
    m_textureRect = rect;
    // A 32x48 rectangle makes the node 32x48 wherever it lies in the texture, so a centre anchor
    // sits at (16, 24).
    setContentSize(rect.size);
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) return;
    m_texture.reset(frame->texture());
    setTextureRect(frame->rect());
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    // Compares texture and rectangle, not the frame object, so another frame showing the same
    // region also matches.
    return frame && frame->texture() == m_texture.get() && frame->rect() == m_textureRect;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& toWorld) {
    if (!m_texture) return;
    DrawQuad quad;
    quad.texture = m_texture.get();
    quad.source = m_textureRect;
    // Passed apart from the source rectangle: calling setContentSize after setTextureRect changes
    // the quad's size but not the part of the texture used.
    quad.size = contentSize();
    quad.transform = toWorld;
    Color3B c = color();
    // Uses the sprite's own colour and opacity; the parent's are not mixed in.
    quad.color = {c.r, c.g, c.b, opacity()};
    quad.flipX = m_flipX;
    quad.flipY = m_flipY;
    quad.blend = m_additive ? BlendMode::Additive : BlendMode::Alpha;
    renderer.drawQuad(quad);
}

std::string Sprite::describeContent() const {
    return m_texture ? m_texture->fileName() : std::string();
}

} // namespace engine
