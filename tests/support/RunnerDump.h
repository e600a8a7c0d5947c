#pragma once

// The runner's `dump` read back: one node a line, indented two spaces a
// level,
//   TYPE tag=T pos=(X,Y) scale=S|(SX,SY) rot=R z=Z visible=B opacity=O ["CONTENT"] actions=N
// and the helpers that find what a player looks for on the screen.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace runner {

struct DumpNode {
    int depth = 0;
    std::string type;
    int tag = -1;
    float x = 0, y = 0; // in the parent
    // On the screen: its own position and its ancestors' added up (the
    // containers of these scenes neither scale nor turn).
    float screenX = 0, screenY = 0;
    float scaleX = 1, scaleY = 1;
    float rotation = 0;
    int z = 0;
    bool visible = true;
    int opacity = 255;
    std::string content; // the image, text or file the node shows, unquoted
    int actions = 0;
    int parent = -1; // index of the parent line, -1 for the scene
};

using Dump = std::vector<DumpNode>;

// One dump line, without its place in the tree; nothing for any other line.
std::optional<DumpNode> parseDumpLine(std::string_view line);
// The node lines among `lines` (other output is passed over), with parents
// and screen points.
Dump parseDump(const std::vector<std::string>& lines);
Dump parseDump(std::string_view text);

const DumpNode* findNode(const Dump& nodes, const std::function<bool(const DumpNode&)>& match);
// The first node showing `image` (or text).
const DumpNode* withImage(const Dump& nodes, std::string_view image);
// Every node showing `image`, at z `z` when one is given.
std::vector<const DumpNode*> allWithImage(const Dump& nodes, std::string_view image, std::optional<int> z = {});
// The first node of `type` with `tag`.
const DumpNode* withTag(const Dump& nodes, std::string_view type, int tag);
// Whether the node and all its ancestors are visible.
bool shown(const Dump& nodes, const DumpNode& node);

// N in an image named BEFORE N AFTER ("EG_Food3_Thumb.png" for "EG_Food" and
// "_Thumb.png"); nothing for any other name.
std::optional<int> imageNumber(std::string_view content, std::string_view before, std::string_view after);

// "X Y" for a command.
std::string point(double x, double y);
// "tap X Y" on the node's screen point.
std::string tapAt(const DumpNode& node);

} // namespace runner
