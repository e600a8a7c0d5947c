#include "engine/actions/PositionOffsetAction.h"

#include "engine/scene/Node.h"

namespace engine {

void PositionOffsetAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_lastWritten = target ? target->position() : Point();
    m_baseX = m_lastWritten.x;
    m_baseY = m_lastWritten.y;
}

void PositionOffsetAction::update(float progress) {
    Node* node = target();
    if (!node) return;
    // Whatever moved the node since our last write (other actions, the game)
    // is kept.
    Point current = node->position();
    m_baseX += static_cast<double>(current.x) - m_lastWritten.x;
    m_baseY += static_cast<double>(current.y) - m_lastWritten.y;
    Offset offset = offsetAt(progress);
    m_lastWritten = Point(static_cast<float>(m_baseX + offset.x), static_cast<float>(m_baseY + offset.y));
    node->setPosition(m_lastWritten);
}

} // namespace engine
