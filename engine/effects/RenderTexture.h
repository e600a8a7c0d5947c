#pragma once

#include "engine/base/Color.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

#include <memory>
#include <string>

namespace engine {

class SdlRenderer;

// An offscreen picture of a given size in points (one pixel per point) that
// nodes are drawn into, with its own software renderer:
//
//     texture->begin();
//     texture->visit(scene);
//     texture->end();
//     texture->saveToFile("picture.png");
//
// Design point (0, 0) is the picture's bottom-left pixel. As a node it shows
// its picture (anchored at its centre), so it can also be put on screen.
class RenderTexture : public Node {
public:
    // Null, with a log line, for a size below 1 × 1 or when no renderer can
    // be made. The picture starts transparent.
    static RenderTexture* create(int widthPixels, int heightPixels);
    bool init(int widthPixels, int heightPixels);
    using Node::init;

    // Starts drawing on top of the picture as it is.
    void begin();
    // Starts drawing on a picture cleared to `colour`.
    void beginWithClear(Color4B colour);
    // Draws the node and its children, placed as on screen: through its
    // parents' transforms when it has any, else through its own alone (a
    // scene, or a node in no scene). Only between begin and end.
    void visit(Node* node);
    using Node::visit;
    // Finishes the picture: texture() and saveToFile show it from now on.
    void end();
    bool isDrawing() const { return m_drawing; }

    // What a saved picture's alpha channel holds: the picture's own alpha, or
    // 255 everywhere, as a screen shows the picture over its black.
    enum class SavedAlpha { Kept, Opaque };

    // The picture as a PNG with an alpha channel, upright, as FileUtils'
    // writable path + `fileName`. It is written whole to a private temporary
    // in that directory and renamed over the name, so whatever was there (a
    // file, a link, a FIFO) is replaced and never written through. False,
    // with a log line, when the writable path is unset or the picture can't
    // be encoded or written; nothing at the name changes then.
    bool saveToFile(const std::string& fileName, SavedAlpha alpha = SavedAlpha::Kept);

    // The picture as of the last end().
    Texture2D* texture() const { return m_texture.get(); }
    int widthPixels() const { return m_widthPixels; }
    int heightPixels() const { return m_heightPixels; }

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;
    std::string typeName() const override { return "RenderTexture"; }

    RenderTexture();
    ~RenderTexture() override;

private:
    void startDrawing(Color4B clear, bool keepPicture);

    std::unique_ptr<SdlRenderer> m_renderer;
    RefPtr<Texture2D> m_texture;
    int m_widthPixels = 0;
    int m_heightPixels = 0;
    bool m_drawing = false;
};

} // namespace engine
