#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace attack {

// Image sizes by file name, from the resources' size table (NAME<TAB>W<TAB>H),
// so a dumped sprite's box is known without its pixels.
class ImageSizes {
public:
    struct Size {
        float width = 0;
        float height = 0;
    };
    // False when the file can't be read.
    bool load(const std::string& path);
    // By full name, else by the name without folders; the engine's 64 × 64
    // for an image the table doesn't list.
    Size sizeOf(const std::string& name) const;

private:
    std::map<std::string, Size> m_sizes;
};

// A box on screen in design points (origin bottom-left).
struct ScreenBox {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    float centerX() const { return (minX + maxX) / 2; }
    float centerY() const { return (minY + maxY) / 2; }
    float width() const { return maxX - minX; }
    float height() const { return maxY - minY; }
};

// One node of the runner's `dump`, with where it is on screen.
struct DumpNode {
    int depth = 0;
    std::string type;
    int tag = -1;
    float x = 0, y = 0;
    float scaleX = 1, scaleY = 1;
    float rotation = 0;
    int z = 0;
    bool visible = true;
    int opacity = 255;
    std::string content; // image file or label text; empty when none
    int actions = 0;

    int parent = -1; // index in SceneDump::nodes(), -1 for the scene
    // Shown: it and every ancestor visible, nothing on the way scaled to 0.
    bool shown = false;
    // The node's content box on screen (its anchor point alone when it has no
    // known size).
    ScreenBox box;
    float anchorX = 0, anchorY = 0; // where the anchor lands on screen
};

// The runner's `dump` output parsed into nodes with screen boxes. A node's
// transform follows the engine: scale and rotation about the anchor, the
// position placing the anchor (or, for layers, the bottom-left corner), each
// child in its parent's content box. Sprites and menu items are sized from
// the image table, layers and menus fill the 768 × 1024 design; labels and
// particle systems count as a point.
class SceneDump {
public:
    static constexpr float kDesignWidth = 768;
    static constexpr float kDesignHeight = 1024;

    // Lines that are no node lines (events, logs) are skipped.
    static SceneDump parse(const std::vector<std::string>& lines, const ImageSizes& sizes);
    // One node line, or nothing when the line isn't one.
    static std::optional<DumpNode> parseLine(const std::string& line);

    const std::vector<DumpNode>& nodes() const { return m_nodes; }
    bool empty() const { return m_nodes.empty(); }
    // The running layer's class (the scene's first child), e.g. "GP_Map".
    std::string layerClass() const;
    // Whether a shown label has exactly this text.
    bool showsLabel(const std::string& text) const;
    // Whether the point is on screen.
    static bool onScreen(float x, float y, float margin = 0);

private:
    std::vector<DumpNode> m_nodes;
};

} // namespace attack
