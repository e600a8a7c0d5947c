#pragma once

#include "engine/base/Geometry.h"

#include <optional>

// What the desktop window's input means to the game: where the design's
// picture sits in a window of any shape (centred, its shape kept, bars
// around it) and which keys are the back key and quitting.

// The picture in a window, in window points (origin top-left, as SDL gives
// mouse positions). Its size is the view's frame; a point of the window is a
// point of that frame once the bar before it is taken off.
class WindowPicture {
public:
    WindowPicture() = default;
    WindowPicture(int windowWidth, int windowHeight, engine::Size design);

    // The picture's size in window points, at least one point each way.
    engine::Size frameSize() const { return m_picture.size; }
    // A window point in the frame, or nothing when it is in a bar: a touch
    // starts only on the picture.
    std::optional<engine::Point> inside(float x, float y) const;
    // A window point in the frame, moved onto the picture's nearest edge when
    // it is in a bar: a finger already down that slides out stays on it.
    engine::Point clamped(float x, float y) const;

private:
    engine::Rect m_picture{0, 0, 1, 1};
};

enum class WindowKey { None, Back, Quit };

// The key's meaning: Escape and Backspace are the back key, Ctrl+Q quits.
// `sym` and `modifiers` as in SDL's key event.
WindowKey windowKey(int sym, unsigned modifiers);
