#pragma once
// Turns wheel turns and two-finger drags into whole scroll steps for the desktop:
// one notch of a wheel (120 eighths of a degree) is one step, and so is a drag of
// kDragStep logical pixels. What does not yet make a step is kept for the next move.
#include <QPoint>
#include <QPointF>

namespace orvane::ui {

class ScrollSteps {
public:
    static constexpr double kNotch = 120.0;
    static constexpr double kDragStep = 40.0;
    static constexpr double kMaxSteps = 100.0; // per move, either way

    // A wheel turn: positive angles turn the wheel away from the user (scroll up).
    // Returns the steps to send: dy > 0 scrolls down, dx > 0 scrolls right.
    QPoint wheel(QPointF angleDelta) { return take(-angleDelta / kNotch); }
    // Fingers moving up pull the content up with them, as a page scrolls under a
    // finger: that scrolls down.
    QPoint drag(QPointF fingerDelta) { return take(-fingerDelta / kDragStep); }
    // A new gesture starts from nothing.
    void reset() { m_rest = {}; }

private:
    QPoint take(QPointF steps);
    QPointF m_rest;
};

} // namespace orvane::ui
