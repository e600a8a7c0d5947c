/*
 * Converts points between frame pixels and design points, using a scale per axis that is
 * recomputed whenever either size is set.
 */
#include "engine/scene/View.h"

namespace engine {

View& View::shared() {
    static View view;
    return view;
}

void View::setFrameSize(Size pixels) {
    m_frameSize = pixels;
    updateScale();
}

void View::setDesignResolutionSize(Size design, ResolutionPolicy) {
    // Keeps zero out of the divisions in updateScale; the earlier design size stays in force.
    if (design.width <= 0 || design.height <= 0) return;
    m_designSize = design;
    m_hasDesign = true;
    updateScale();
}

Size View::designResolutionSize() const {
    return m_hasDesign ? m_designSize : m_frameSize;
}

void View::updateScale() {
    // Exact fit: each axis scales on its own.
    if (m_hasDesign && m_frameSize.width > 0 && m_frameSize.height > 0) {
        m_scaleX = m_frameSize.width / m_designSize.width;
        m_scaleY = m_frameSize.height / m_designSize.height;
    } else {
        m_scaleX = m_scaleY = 1.0f;
    }
}

Point View::convertToGL(Point viewPoint) const {
    Size design = designResolutionSize();
    // With a 960x960 frame and a 480x320 design the scales are 2 and 3, so view point (480, 240)
    // becomes (240, 320 - 80) = (240, 240).
    return {viewPoint.x / m_scaleX, design.height - viewPoint.y / m_scaleY};
}

Point View::convertToView(Point glPoint) const {
    Size design = designResolutionSize();
    return {glPoint.x * m_scaleX, (design.height - glPoint.y) * m_scaleY};
}

} // namespace engine
