#pragma once
// Runs the event loop until `done` holds or `limitMs` pass; false on the latter.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

namespace orvane::bench {

inline bool spinUntil(const std::function<bool()> &done, int limitMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

} // namespace orvane::bench
