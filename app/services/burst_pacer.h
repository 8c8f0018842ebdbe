#pragma once
// Runs an action at most once per interval. A request after a quiet interval runs at
// once; requests within the interval run it once, at the interval's end. The action
// reads the state when it runs, so the last run always carries the newest state.
#include <QElapsedTimer>
#include <QObject>
#include <chrono>
#include <functional>

class QTimer;

namespace orvane {

class BurstPacer : public QObject {
    Q_OBJECT
public:
    BurstPacer(std::chrono::milliseconds interval, std::function<void()> action, QObject *parent = nullptr);

    void request();

private:
    void run();

    std::chrono::milliseconds m_interval;
    std::function<void()> m_action;
    QTimer *m_timer;
    QElapsedTimer m_sinceLastRun;
};

} // namespace orvane
