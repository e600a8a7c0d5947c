#pragma once

// The runner's `dump` read back: one node a line, indented two spaces a
// level,
//   TYPE tag=T pos=(X,Y) scale=S|(SX,SY) rot=R z=Z visible=B opacity=O ["CONTENT"] actions=N
// each node placed on the screen as the engine places it, and the helpers
// that find what a player looks for there.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace runner {

// The design screen the dump's points are on, origin bottom-left.
inline constexpr float kDesignWidth = 768;
inline constexpr float kDesignHeight = 1024;

// Image sizes by file name, from the resources' size table
// (NAME<TAB>WIDTH<TAB>HEIGHT), so a dumped sprite's box is known without its
// pixels.
class ImageSizes {
public:
    struct Size {
        float width = 0;
        float height = 0;
    };
    // False when the file can't be read.
    bool load(const std::string& path);
    // By full name, else by the name without folders; the engine's 64 x 64
    // for an image the table doesn't list.
    Size sizeOf(const std::string& name) const;
    // The game's own table, read at the first call.
    static const ImageSizes& shipped();

private:
    std::unordered_map<std::string, Size> m_sizes;
};

// A box on the screen in design points.
struct ScreenBox {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    float centerX() const { return (minX + maxX) / 2; }
    float centerY() const { return (minY + maxY) / 2; }
    float width() const { return maxX - minX; }
    float height() const { return maxY - minY; }
};

struct DumpNode {
    int depth = 0;
    std::string type;
    int tag = -1;
    float x = 0, y = 0; // in the parent
    // Where the node's anchor lands on the screen.
    float screenX = 0, screenY = 0;
    float scaleX = 1, scaleY = 1;
    float rotation = 0;
    int z = 0;
    bool visible = true;
    int opacity = 255;
    std::string content; // the image, text or file the node shows, unquoted
    int actions = 0;
    std::string state; // "emitting" for a particle system that emits; else empty
    int parent = -1;   // index of the parent line, -1 for the scene
    // It and every ancestor visible, none of them scaled to nothing.
    bool shown = false;
    // What it covers on the screen: an image's box from the size table, the
    // whole design for scenes, layers and menus; labels, particle systems
    // and plain nodes count as their anchor point.
    ScreenBox box;
};

using Dump = std::vector<DumpNode>;

// One dump line, without its place in the tree; nothing for any other line.
std::optional<DumpNode> parseDumpLine(std::string_view line);
// The node lines among `lines` (other output is passed over), with parents,
// screen points and boxes. A node is placed as the engine places it: scale
// and rotation about its anchor, its position placing the anchor (for
// scenes, layers and menus the bottom-left corner), each child in its
// parent's box.
Dump parseDump(const std::vector<std::string>& lines, const ImageSizes& sizes = ImageSizes::shipped());
Dump parseDump(std::string_view text, const ImageSizes& sizes = ImageSizes::shipped());

// Reads dump after dump, each line only once while it stays: a dump is
// mostly the lines of the one before (the same scene a frame later), and a
// line is read far slower than it is looked up. Gives what parseDump gives.
class DumpReader {
public:
    explicit DumpReader(const ImageSizes& sizes = ImageSizes::shipped());
    ~DumpReader();
    DumpReader(const DumpReader&) = delete;
    DumpReader& operator=(const DumpReader&) = delete;

    Dump read(std::string text);

private:
    struct Lines;
    const ImageSizes& m_sizes;
    std::unique_ptr<Lines> m_last; // only the last dump's: what it holds is bounded
};

const DumpNode* findNode(const Dump& nodes, const std::function<bool(const DumpNode&)>& match);
// The first node showing `image` (or text).
const DumpNode* withImage(const Dump& nodes, std::string_view image);
// Every node showing `image`, at z `z` when one is given.
std::vector<const DumpNode*> allWithImage(const Dump& nodes, std::string_view image, std::optional<int> z = {});
// The first node of `type` with `tag`.
const DumpNode* withTag(const Dump& nodes, std::string_view type, int tag);
// The running layer's class (the scene's first child), e.g. "GP_Map";
// empty when the dump holds no layer.
std::string layerClass(const Dump& nodes);
// Whether a shown label has exactly this text and has not faded out.
bool showsLabel(const Dump& nodes, std::string_view text);
// Whether the point lies on the screen, `margin` inside its edges.
bool onScreen(float x, float y, float margin = 0);

// N in an image named BEFORE N AFTER ("EG_Food3_Thumb.png" for "EG_Food" and
// "_Thumb.png"); nothing for any other name.
std::optional<int> imageNumber(std::string_view content, std::string_view before, std::string_view after);

// "X Y" for a command.
std::string point(double x, double y);
// "tap X Y" on the node's screen point.
std::string tapAt(const DumpNode& node);

} // namespace runner
