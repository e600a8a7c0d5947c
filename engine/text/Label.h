#pragma once

#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {

// A line or block of TrueType text, anchored at its centre.
//
// Content size: the text's rendered size (measured through the font module,
// so it is real headless too); with dimensions, their width (and their
// height when non-zero), the text aligned inside and hanging from the top.
// The text is rendered once in white and tinted by colour and opacity when
// drawn; only a change of text, font, size, dimensions or alignment renders
// it again, on the next draw.
class Label : public Node {
public:
    static Label* create(const std::string& text, const std::string& fontName, float fontSize);
    // `dimensions.width` > 0 wraps at word boundaries to that width.
    static Label* create(const std::string& text, const std::string& fontName, float fontSize, Size dimensions,
                         TextAlignment alignment = TextAlignment::Center);
    bool init(const std::string& text, const std::string& fontName, float fontSize, Size dimensions,
              TextAlignment alignment);
    using Node::init;

    void setString(const std::string& text);
    const std::string& string() const { return m_text; }
    void setFontName(const std::string& fontName);
    const std::string& fontName() const { return m_fontName; }
    // Points.
    void setFontSize(float fontSize);
    float fontSize() const { return m_fontSize; }
    void setDimensions(Size dimensions);
    Size dimensions() const { return m_dimensions; }
    void setAlignment(TextAlignment alignment);
    TextAlignment alignment() const { return m_alignment; }

    // The size of the text itself (without the dimensions' box).
    Size textSize() const { return m_textSize; }
    // The rendered text, made on first call after a change (null before any).
    Texture2D* texture();

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;
    std::string typeName() const override { return "Label"; }
    std::string describeContent() const override { return m_text; }

private:
    void layout();
    TTF_Font* font() const;

    std::string m_text;
    std::string m_fontName;
    float m_fontSize = 12;
    Size m_dimensions;
    TextAlignment m_alignment = TextAlignment::Center;
    Size m_textSize;
    RefPtr<Texture2D> m_texture;
    bool m_textureStale = true;
};

} // namespace engine
