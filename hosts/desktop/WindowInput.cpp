/*
 * Maps window points to the picture's frame and SDL keys to their meaning, holding no state but
 * the picture's rectangle.
 */
#include "hosts/desktop/WindowInput.h"

#include <SDL.h>

#include <algorithm>
#include <array>

namespace {

struct KeyMeaning {
    SDL_Keycode sym;
    // Any of these must be held; 0: none is needed.
    unsigned modifiers;
    WindowKey key;
};

constexpr std::array<KeyMeaning, 3> kKeys = {{
    {SDLK_ESCAPE, 0, WindowKey::Back},
    {SDLK_BACKSPACE, 0, WindowKey::Back},
    {SDLK_q, KMOD_CTRL, WindowKey::Quit},
}};

} // namespace

WindowPicture::WindowPicture(int windowWidth, int windowHeight, engine::Size design) {
    const engine::Rect fitted =
        engine::letterboxed(engine::Size(static_cast<float>(windowWidth), static_cast<float>(windowHeight)), design);
    // A window too small for a whole point keeps the 1 × 1 default, so the frame is never empty.
    if (fitted.size.width >= 1 && fitted.size.height >= 1) m_picture = fitted;
}

std::optional<engine::Point> WindowPicture::inside(float x, float y) const {
    if (!m_picture.containsPoint(engine::Point(x, y))) return std::nullopt;
    return engine::Point(x - m_picture.minX(), y - m_picture.minY());
}

engine::Point WindowPicture::clamped(float x, float y) const {
    // With the picture from x = 212 to 788, a pointer at 900 becomes 788 - 212 = 576, the right
    // edge.
    return {std::clamp(x, m_picture.minX(), m_picture.maxX()) - m_picture.minX(),
            std::clamp(y, m_picture.minY(), m_picture.maxY()) - m_picture.minY()};
}

WindowKey windowKey(int sym, unsigned modifiers) {
    for (const KeyMeaning& meaning : kKeys) {
        if (meaning.sym != sym) continue;
        // One held modifier of the set is enough, so either Ctrl key works.
        if (meaning.modifiers == 0 || (modifiers & meaning.modifiers) != 0) return meaning.key;
    }
    return WindowKey::None;
}
