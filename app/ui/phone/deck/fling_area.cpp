#include "ui/phone/deck/fling_area.h"

#include <QPointerEvent>

namespace orvane::ui {

FlingArea::FlingArea(QQuickItem *parent) : QQuickItem(parent) { setFiltersChildMouseEvents(true); }

bool FlingArea::childMouseEventFilter(QQuickItem *, QEvent *event)
{
    watch(event);
    return false; // the touch goes on to the tile or the pages
}

void FlingArea::watch(QEvent *event)
{
    if (!event->isPointerEvent())
        return;
    auto *pointer = static_cast<QPointerEvent *>(event);
    if (pointer->pointCount() != 1)
        return;
    const qreal y = pointer->point(0).scenePosition().y();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        m_down = true;
        m_tracker.begin(y);
        break;
    case QEvent::MouseMove:
    case QEvent::TouchUpdate:
        if (m_down)
            m_tracker.move(y);
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::TouchEnd:
        if (!m_down)
            break;
        m_down = false;
        m_tracker.move(y);
        if (m_tracker.endIsUpwardFling())
            Q_EMIT upwardFling();
        break;
    default: break;
    }
}

} // namespace orvane::ui
