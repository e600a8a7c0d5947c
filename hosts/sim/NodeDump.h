#pragma once

#include <string>

namespace engine {
class Node;
}

// The runner's `dump` of a node tree: one line per node, two spaces of
// indent per depth, children in drawing order:
//
//   TYPE tag=T pos=(X,Y) scale=S rot=R z=Z visible=true opacity=255 "CONTENT" actions=N
//
// scale is one number when both axes match, else (SX,SY); CONTENT (image
// file or label text, quoted) only when the node has one.
std::string dumpNodeTree(const engine::Node& root);
std::string describeNode(const engine::Node& node);
