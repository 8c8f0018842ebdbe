// Wheel and drag distances to whole scroll steps.
#include "ui/phone/screen_viewer/scroll_steps.h"

#include <cmath>

namespace orvane::ui {

QPoint ScrollSteps::take(QPointF steps)
{
    // One move never asks for more than the desktop would do (and no overflow).
    auto bounded = [](double v) { return std::isfinite(v) ? std::fmax(-kMaxSteps, std::fmin(kMaxSteps, v)) : 0.0; };
    const QPointF total(bounded(m_rest.x() + steps.x()), bounded(m_rest.y() + steps.y()));
    // Whole steps toward zero; the rest keeps its sign for the next move.
    const QPoint whole(int(std::trunc(total.x())), int(std::trunc(total.y())));
    m_rest = total - QPointF(whole);
    return whole;
}

} // namespace orvane::ui
