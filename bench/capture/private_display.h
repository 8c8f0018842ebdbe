#pragma once
// An Xvfb of the benchmark's own at a given size (the 4K share), with DISPLAY pointing
// at it while it lives; X connections made meanwhile go to it.
#include <QByteArray>
#include <QProcess>
#include <QSize>

class PrivateDisplay {
public:
    explicit PrivateDisplay(QSize size);
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay &) = delete;
    PrivateDisplay &operator=(const PrivateDisplay &) = delete;

    bool isRunning() const { return !m_display.isEmpty(); }

private:
    QProcess m_server;
    QByteArray m_display;
    QByteArray m_previous;
};
