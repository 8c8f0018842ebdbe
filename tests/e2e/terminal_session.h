#pragma once
// Runs a program under a pseudo-terminal, as a person starting it at a terminal would.
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QStringList>
#include <chrono>
#include <memory>
#include <sys/types.h>

namespace orvane::test {

class TerminalSession {
public:
    TerminalSession() = default;
    TerminalSession(const TerminalSession &) = delete;
    TerminalSession &operator=(const TerminalSession &) = delete;
    ~TerminalSession();

    bool start(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment);
    // Waits for the pattern after the last match taken and returns its first group
    // (the whole match without groups); empty when the limit passes first.
    QString next(const QRegularExpression &pattern, std::chrono::milliseconds limit = std::chrono::seconds(20));
    void type(const QByteArray &keys);
    // Ends the program the way kill does and waits for it.
    bool stop();
    // Everything the terminal showed so far (standard output and error share it).
    QString screen() const { return QString::fromUtf8(m_screen); }

private:
    void readScreen();

    pid_t m_pid = -1;
    int m_master = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QByteArray m_screen;
    qsizetype m_taken = 0;
};

} // namespace orvane::test
