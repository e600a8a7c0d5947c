/*
 * Turns the indented text of a scene dump into a flat list of nodes with their places on the
 * design-size screen. Each line is parsed on its own, then linked to its parent through its
 * indentation. A node's size and anchor are worked out from its type and the image size table, and
 * its transform is chained onto its parent's to give a bounding box, an anchor point and a shown
 * flag. Parents must come before their children, and lines that don't parse are skipped. The
 * queries at the end work on the finished list or on plain coordinates.
 */
#include "attack/SceneDump.h"

#include "hosts/sim/ScriptLine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <sstream>

namespace attack {

// Expects a name, a tab, then width and height. Lines that don't fit are passed over, a repeated
// name keeps its last size, and false means only that the file could not be opened.
bool ImageSizes::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) return false;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string name;
        Size size;
        if (std::getline(words, name, '\t') && words >> size.width >> size.height) m_sizes[name] = size;
    }
    return true;
}

// Tries the full name first, then the part after the last slash, so ui/a.png can match an entry
// for a.png. The fallback size keeps an unlisted image from shrinking to a point.
ImageSizes::Size ImageSizes::sizeOf(const std::string& name) const {
    auto found = m_sizes.find(name);
    if (found == m_sizes.end()) {
        std::size_t slash = name.rfind('/');
        if (slash != std::string::npos) found = m_sizes.find(name.substr(slash + 1));
    }
    return found != m_sizes.end() ? found->second : Size{64, 64};
}

namespace {

// The engine's 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    // this ∘ other: `other` first, then this.
    Affine concat(const Affine& o) const {
        // The other's offset goes through this matrix too: a child at x 10 under a parent with
        // scale 2 and offset 100 lands at 120.
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    void apply(float x, float y, float& outX, float& outY) const {
        outX = a * x + c * y + tx;
        outY = b * x + d * y + ty;
    }
};

// How a node of a dumped type sits in its parent.
struct Shape {
    float anchorX = 0, anchorY = 0;
    float width = 0, height = 0;
    // When set, the node's position gives its lower corner instead of its anchor point.
    bool ignoresAnchorForPosition = false;
};

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// The order of the tests matters: a plain Node is a point whatever its content, and whatever no
// test catches is taken to fill the screen.
Shape shapeOf(const DumpNode& node, const ImageSizes& sizes) {
    Shape shape;
    const std::string& type = node.type;
    // For these two types the content is not looked up as an image, so they keep zero size and
    // their box is a single point.
    bool hasImage = !node.content.empty() && type != "Label" && type != "ParticleSystem";
    if (type == "Node") return shape;
    if (type == "Label" || type == "ParticleSystem" || (startsWith(type, "MenuItem") && !hasImage)) {
        shape.anchorX = shape.anchorY = 0.5f;
        return shape;
    }
    if (hasImage) {
        ImageSizes::Size size = sizes.sizeOf(node.content);
        shape.anchorX = shape.anchorY = 0.5f;
        shape.width = size.width;
        shape.height = size.height;
        return shape;
    }
    // Scenes, layers, menus and the game's own layer classes.
    shape.anchorX = shape.anchorY = 0.5f;
    shape.width = SceneDump::kDesignWidth;
    shape.height = SceneDump::kDesignHeight;
    shape.ignoresAnchorForPosition = true;
    return shape;
}

// Scales, then rotates, about the anchor point. A positive rotation of 90 degrees turns the x axis
// towards negative y.
Affine nodeToParent(const DumpNode& node, const Shape& shape) {
    float anchorInX = shape.anchorX * shape.width;
    float anchorInY = shape.anchorY * shape.height;
    double radians = static_cast<double>(node.rotation) * std::numbers::pi / 180.0;
    float cosR = static_cast<float>(std::cos(radians));
    float sinR = static_cast<float>(std::sin(radians));
    Affine t;
    t.a = cosR * node.scaleX;
    t.b = -sinR * node.scaleX;
    t.c = sinR * node.scaleY;
    t.d = cosR * node.scaleY;
    float pivotX = shape.ignoresAnchorForPosition ? node.x + anchorInX : node.x;
    float pivotY = shape.ignoresAnchorForPosition ? node.y + anchorInY : node.y;
    // The offset is chosen so that the anchor lands on the pivot. A 100 by 50 image centred at
    // (200, 300) with scale 2 has its anchor at (50, 25) inside, so the offset is (100, 250) and
    // the box reaches (300, 350).
    t.tx = pivotX - (t.a * anchorInX + t.c * anchorInY);
    t.ty = pivotY - (t.b * anchorInX + t.d * anchorInY);
    return t;
}

// The whole text must be used up, so 12x fails. strtof also accepts inf and nan, which onScreen
// later turns down.
bool readFloat(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    return end == text.c_str() + text.size();
}

bool readInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    out = static_cast<int>(value);
    return end == text.c_str() + text.size();
}

// The value after "key=" in `words`, in order; advances `index`.
bool take(const std::vector<std::string>& words, std::size_t& index, const char* key, std::string& value) {
    if (index >= words.size() || !startsWith(words[index], key)) return false;
    value = words[index].substr(std::char_traits<char>::length(key));
    ++index;
    return true;
}

} // namespace

// Fields must come in one fixed order, for example two spaces, then Sprite tag=3 pos=(10,20)
// scale=1 rot=0 z=0 visible=true opacity=255 "a.png" actions=0, which gives depth 1.
std::optional<DumpNode> SceneDump::parseLine(const std::string& line) {
    if (line.empty() || line[0] == '[') return std::nullopt;
    std::size_t indent = line.find_first_not_of(' ');
    if (indent == std::string::npos || indent % 2 != 0) return std::nullopt;
    DumpNode node;
    node.depth = static_cast<int>(indent / 2);

    // The quoted content, if any, sits between the opacity and the actions.
    std::string plain = line.substr(indent);
    // Searched from the end, because a label's text may itself contain this word.
    std::size_t actionsAt = plain.rfind(" actions=");
    if (actionsAt == std::string::npos) return std::nullopt;
    std::size_t quoteAt = plain.find(" \"");
    if (quoteAt != std::string::npos && quoteAt < actionsAt) {
        // The piece handed over includes both quote marks.
        std::optional<std::string> content = unquote(plain.substr(quoteAt + 1, actionsAt - quoteAt - 1));
        if (!content) return std::nullopt;
        node.content = *content;
        // The content is cut out before splitting at spaces, since it may hold spaces itself. The
        // tail begins with a space, which keeps opacity and actions apart.
        plain = plain.substr(0, quoteAt) + plain.substr(actionsAt);
    }
    std::vector<std::string> words;
    std::istringstream in(plain);
    for (std::string word; in >> word;)
        words.push_back(word);
    if (words.empty()) return std::nullopt;
    node.type = words[0];
    std::size_t i = 1;
    std::string value;
    if (!take(words, i, "tag=", value) || !readInt(value, node.tag)) return std::nullopt;
    if (!take(words, i, "pos=(", value) || value.empty() || value.back() != ')') return std::nullopt;
    value.pop_back();
    std::size_t comma = value.find(',');
    if (comma == std::string::npos || !readFloat(value.substr(0, comma), node.x) ||
        !readFloat(value.substr(comma + 1), node.y))
        return std::nullopt;
    if (!take(words, i, "scale=", value)) return std::nullopt;
    // One number scales both axes, while a pair such as (2,3) gives each its own. There the comma
    // is at 2 and the size is 5, so both pieces are one character long.
    if (!value.empty() && value.front() == '(') {
        comma = value.find(',');
        if (comma == std::string::npos || value.back() != ')' || !readFloat(value.substr(1, comma - 1), node.scaleX) ||
            !readFloat(value.substr(comma + 1, value.size() - comma - 2), node.scaleY))
            return std::nullopt;
    } else {
        if (!readFloat(value, node.scaleX)) return std::nullopt;
        node.scaleY = node.scaleX;
    }
    if (!take(words, i, "rot=", value) || !readFloat(value, node.rotation)) return std::nullopt;
    if (!take(words, i, "z=", value) || !readInt(value, node.z)) return std::nullopt;
    if (!take(words, i, "visible=", value) || (value != "true" && value != "false")) return std::nullopt;
    node.visible = value == "true";
    if (!take(words, i, "opacity=", value) || !readInt(value, node.opacity)) return std::nullopt;
    if (!take(words, i, "actions=", value) || !readInt(value, node.actions)) return std::nullopt;
    // Leftover words mean the line is not in the expected form, so it is rejected whole.
    if (i != words.size()) return std::nullopt;
    return node;
}

SceneDump SceneDump::parse(const std::vector<std::string>& lines, const ImageSizes& sizes) {
    SceneDump dump;
    // Holds indices into the node list, while transforms runs parallel to that list with one entry
    // for each kept node.
    std::vector<int> stack; // the latest node at each depth
    std::vector<Affine> transforms;
    for (const std::string& line : lines) {
        std::optional<DumpNode> parsed = parseLine(line);
        if (!parsed) continue;
        DumpNode node = std::move(*parsed);
        // The first kept node must have depth 0, and a later one may be at most one level deeper
        // than the node kept before it.
        if (node.depth > static_cast<int>(stack.size())) continue; // no parent line
        // Drops finished siblings and their children: after depths 0, 1, 2, a line at depth 1
        // leaves only the root, which becomes its parent. The check above means this never grows
        // the stack.
        stack.resize(static_cast<std::size_t>(node.depth));
        node.parent = stack.empty() ? -1 : stack.back();

        Shape shape = shapeOf(node, sizes);
        Affine local = nodeToParent(node, shape);
        Affine world = node.parent < 0 ? local : transforms[static_cast<std::size_t>(node.parent)].concat(local);
        // A hidden parent hides everything below it. Opacity plays no part here, so showsLabel
        // tests it separately.
        bool parentShown = node.parent < 0 || dump.m_nodes[static_cast<std::size_t>(node.parent)].shown;
        node.shown = parentShown && node.visible && node.scaleX != 0 && node.scaleY != 0;

        // All four corners are needed because rotation can make any of them the outermost. The box
        // is upright, so it is larger than a tilted image.
        float xs[4], ys[4];
        world.apply(0, 0, xs[0], ys[0]);
        world.apply(shape.width, 0, xs[1], ys[1]);
        world.apply(0, shape.height, xs[2], ys[2]);
        world.apply(shape.width, shape.height, xs[3], ys[3]);
        node.box = {*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4), *std::max_element(xs, xs + 4),
                    *std::max_element(ys, ys + 4)};
        world.apply(shape.anchorX * shape.width, shape.anchorY * shape.height, node.anchorX, node.anchorY);

        // The size before the push is this node's own index, so this must come ahead of adding the
        // node.
        stack.push_back(static_cast<int>(dump.m_nodes.size()));
        transforms.push_back(world);
        dump.m_nodes.push_back(std::move(node));
    }
    return dump;
}

// The first node directly under a root names the layer; the result is empty when there is none.
std::string SceneDump::layerClass() const {
    for (const DumpNode& node : m_nodes)
        if (node.depth == 1) return node.type;
    return {};
}

bool SceneDump::showsLabel(const std::string& text) const {
    return std::any_of(m_nodes.begin(), m_nodes.end(), [&](const DumpNode& node) {
        return node.shown && node.type == "Label" && node.content == text && node.opacity > 0;
    });
}

// The edges count as inside: with a margin of 10, x may be exactly 10.
bool SceneDump::onScreen(float x, float y, float margin) {
    return std::isfinite(x) && std::isfinite(y) && x >= margin && x <= kDesignWidth - margin && y >= margin &&
           y <= kDesignHeight - margin;
}

} // namespace attack
