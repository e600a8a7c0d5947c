/*
 * Draws a text block through a cached texture. Creation and each setter that changes a value run
 * layout(), which measures the text, sets the content size at once and marks the texture stale.
 * Rendering waits until texture() is next called, as draw() does, so several changes in a row cost
 * one rendering. draw() then places the block in the content box and tints it.
 */
#include "engine/text/Label.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

#include <SDL.h>

#include <cmath>

namespace engine {

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), TextAlignment::Center);
}

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize, Size dimensions,
                     TextAlignment alignment) {
    // With nothrow, a failed allocation makes create return null instead of throwing.
    auto* label = new (std::nothrow) Label();
    if (label && label->init(text, fontName, fontSize, dimensions, alignment)) {
        label->autorelease();
        return label;
    }
    if (label) label->release();
    return nullptr;
}

bool Label::init(const std::string& text, const std::string& fontName, float fontSize, Size dimensions,
                 TextAlignment alignment) {
    setAnchorPoint({0.5f, 0.5f});
    m_text = text;
    m_fontName = fontName;
    m_fontSize = fontSize;
    m_dimensions = dimensions;
    m_alignment = alignment;
    layout();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == m_text) return;
    m_text = text;
    layout();
}

void Label::setFontName(const std::string& fontName) {
    if (fontName == m_fontName) return;
    m_fontName = fontName;
    layout();
}

void Label::setFontSize(float fontSize) {
    if (fontSize == m_fontSize) return;
    m_fontSize = fontSize;
    layout();
}

void Label::setDimensions(Size dimensions) {
    if (dimensions == m_dimensions) return;
    m_dimensions = dimensions;
    layout();
}

// Alignment doesn't alter the measured size, but the lines are positioned inside the texture, so
// it has to be rendered again.
void Label::setAlignment(TextAlignment alignment) {
    if (alignment == m_alignment) return;
    m_alignment = alignment;
    layout();
}

TTF_Font* Label::font() const {
    return FontCache::shared().font(m_fontName, m_fontSize);
}

void Label::layout() {
    const float wrapWidth = m_dimensions.width > 0 ? m_dimensions.width : 0.0f;
    m_textSize = measureText(font(), m_text, wrapWidth);
    Size box = m_textSize;
    // A zero or negative dimension leaves that side of the box to follow the measured text.
    if (m_dimensions.width > 0) box.width = m_dimensions.width;
    if (m_dimensions.height > 0) box.height = m_dimensions.height;
    setContentSize(box);
    m_textureStale = true;
}

Texture2D* Label::texture() {
    if (m_textureStale) {
        // Cleared before rendering so that a failure is logged once rather than on every draw; the
        // next layout() allows another try.
        m_textureStale = false;
        const float wrapWidth = m_dimensions.width > 0 ? m_dimensions.width : 0.0f;
        // White pixels let draw() colour the text through the quad, so a colour or opacity change
        // needs no new rendering.
        SDL_Surface* surface = renderTextSurface(font(), m_text, wrapWidth, m_alignment, Color4B{255, 255, 255, 255});
        if (!surface) {
            log("Label \"%s\": the text can't be rendered", m_text.c_str());
        } else if (m_texture) {
            m_texture->setSurface(surface);
        } else {
            m_texture = Texture2D::fromSurface(surface, "Label");
        }
    }
    return m_texture.get();
}

void Label::draw(Renderer& renderer, const AffineTransform& toWorld) {
    Texture2D* rendered = texture();
    if (!rendered) return;
    const Size textSize = rendered->size();
    const Size box = contentSize();
    // The text block sits at the top of the box, aligned across it.
    float x = 0;
    if (m_alignment == TextAlignment::Center)
        x = (box.width - textSize.width) * 0.5f;
    else if (m_alignment == TextAlignment::Right)
        x = box.width - textSize.width;
    // For a 200 by 50 box and a centred 121 by 20 block, x is 39.5 and rounds to 40, while y is
    // 30, since y grows upward from the bottom of the box.
    x = std::round(x);
    const float y = std::round(box.height - textSize.height);
    DrawQuad quad;
    quad.texture = rendered;
    quad.source = Rect(Point(), textSize);
    quad.size = textSize;
    quad.transform = toWorld.concat(AffineTransform{1, 0, 0, 1, x, y});
    const Color3B c = color();
    quad.color = Color4B{c.r, c.g, c.b, opacity()};
    renderer.drawQuad(quad);
}

} // namespace engine
