#pragma once
// Tells a quick upward fling from a slow drag: the speed of a vertical drag over
// its last moments when the finger lifts.
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPair>
#include <QtQml/qqmlregistration.h>

namespace orvane::ui {

// Faster than this upwards (logical pixels per second) opens the bottom sheet.
inline constexpr qreal kSheetFlingSpeed = 300;

class FlingTracker : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    using QObject::QObject;
    Q_INVOKABLE void begin(qreal y);
    Q_INVOKABLE void move(qreal y);
    // The vertical speed at the end (negative: upwards), in pixels per second.
    Q_INVOKABLE qreal endSpeed() const;
    // True when the drag that just ended was a fling upwards fast enough.
    Q_INVOKABLE bool endIsUpwardFling() const { return endSpeed() < -kSheetFlingSpeed; }

    // For tests: a sample at a given time (milliseconds since begin).
    void sample(qreal y, qint64 atMs);

private:
    QElapsedTimer m_clock;
    QList<QPair<qint64, qreal>> m_samples; // (ms, y), the newest last
};

} // namespace orvane::ui
