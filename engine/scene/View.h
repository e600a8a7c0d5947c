#pragma once

#include "engine/base/Geometry.h"

namespace engine {

enum class ResolutionPolicy { ExactFit };

// The GL surface: a frame size in pixels and a design resolution mapped onto
// it with an exact fit. View coordinates have the origin top-left in frame
// pixels; GL coordinates are design points with the origin bottom-left.
class View {
public:
    // The process-wide view the platform layer owns.
    static View& shared();

    void setFrameSize(Size pixels);
    Size frameSize() const { return m_frameSize; }
    void setDesignResolutionSize(Size design, ResolutionPolicy policy);
    // The design size once set, else the frame size.
    Size designResolutionSize() const;
    float scaleX() const { return m_scaleX; }
    float scaleY() const { return m_scaleY; }

    // Undoes the fit and flips y.
    Point convertToGL(Point viewPoint) const;
    Point convertToView(Point glPoint) const;

private:
    void updateScale();

    Size m_frameSize;
    Size m_designSize;
    bool m_hasDesign = false;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
};

} // namespace engine
