#pragma once
// An item that watches the touches on everything inside it, taking none of them,
// and reports a quick upward fling (the pages' way to open the bottom sheet).
#include "ui/phone/deck/fling_tracker.h"

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace orvane::ui {

class FlingArea : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit FlingArea(QQuickItem *parent = nullptr);

Q_SIGNALS:
    void upwardFling();

protected:
    bool childMouseEventFilter(QQuickItem *item, QEvent *event) override;

private:
    void watch(QEvent *event);
    FlingTracker m_tracker;
    bool m_down = false;
};

} // namespace orvane::ui
