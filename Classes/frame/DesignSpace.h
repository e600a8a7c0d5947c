#pragma once

#include "engine/base/Geometry.h"

#include <algorithm>

// The 768 × 1024 portrait design space every position, size and speed of the
// game is given in. The scale factors are the build-time fit of the design
// onto the screen; with the exact-fit view they are all 1.0.
namespace DesignSpace {

inline constexpr float width = 768.0f;
inline constexpr float height = 1024.0f;
inline constexpr engine::Point centre{384.0f, 512.0f};

inline constexpr float scaleX = 1.0f;
inline constexpr float scaleY = 1.0f;
inline constexpr float scaleAvg = 1.0f;

// Where objects not in use wait, outside the screen.
inline constexpr engine::Point parkingPoint{10000.0f, 10000.0f};
// Where the parts that no touch may ever reach are built.
inline constexpr engine::Point unreachablePoint{100000000.0f, 100000000.0f};

// The nearest point of the design area (edges included): where a thing let go
// outside the view stays, so a finger can reach it again.
inline constexpr engine::Point clampToDesign(engine::Point point) {
    return {std::clamp(point.x, 0.0f, width), std::clamp(point.y, 0.0f, height)};
}

} // namespace DesignSpace
