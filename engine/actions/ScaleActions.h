#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Scales the node from its x and y scale at start to the given scale.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float durationSeconds, float scale);
    static ScaleTo* create(float durationSeconds, float scaleX, float scaleY);
    bool init(float durationSeconds, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    void update(float progress) override;

protected:
    float m_endX = 1.0f;
    float m_endY = 1.0f;
    float m_startX = 1.0f;
    float m_startY = 1.0f;
};

// Multiplies the node's x and y scale at start by the given factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float durationSeconds, float factor);
    static ScaleBy* create(float durationSeconds, float factorX, float factorY);
    bool init(float durationSeconds, float factorX, float factorY);
    void startWithTarget(Node* target) override;

private:
    float m_factorX = 1.0f;
    float m_factorY = 1.0f;
};

} // namespace engine
