/*
 * Starts a program on a new pseudo-terminal and lets a test read its output and type to it. Output
 * arrives through a notifier on the master side, so the stored text grows only while the event
 * loop runs, and the waits in next() and stop() depend on that. A successful start() has to come
 * before typing, and a process id above zero marks a child that still has to be reaped.
 */
#include "terminal_session.h"

#include "support/test_support.h"

#include <csignal>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace orvane::test {

namespace {

// The pointers borrow the arrays' own buffers, so the strings must outlive the result unchanged.
std::vector<char *> pointersTo(std::vector<QByteArray> &strings)
{
    std::vector<char *> pointers;
    for (QByteArray &s : strings)
        pointers.push_back(s.data());
    // execve finds the end of each list by this null.
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

TerminalSession::~TerminalSession()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    // The notifier goes before the descriptor it watches is closed.
    m_notifier.reset();
    if (m_master >= 0)
        ::close(m_master);
}

bool TerminalSession::start(const QString &program, const QStringList &arguments,
                            const QProcessEnvironment &environment)
{
    // Everything the child needs is built before the fork: after it only exec runs.
    std::vector<QByteArray> argv{program.toLocal8Bit()};
    for (const QString &a : arguments)
        argv.push_back(a.toLocal8Bit());
    std::vector<QByteArray> envp;
    for (const QString &entry : environment.toStringList())
        envp.push_back(entry.toLocal8Bit());
    std::vector<char *> argPointers = pointersTo(argv);
    std::vector<char *> envPointers = pointersTo(envp);

    m_pid = ::forkpty(&m_master, nullptr, nullptr, nullptr);
    if (m_pid < 0)
        return false;
    if (m_pid == 0) {
        ::execve(argPointers[0], argPointers.data(), envPointers.data());
        ::_exit(127);
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { readScreen(); });
    return true;
}

void TerminalSession::readScreen()
{
    char buffer[4096];
    const ssize_t n = ::read(m_master, buffer, sizeof buffer);
    // A notifier left enabled at end of file would keep firing.
    if (n > 0)
        m_screen.append(buffer, n);
    else
        m_notifier->setEnabled(false); // the program ended and closed the terminal
}

QString TerminalSession::next(const QRegularExpression &pattern, std::chrono::milliseconds limit)
{
    QString found;
    waitUntil(
        [&] {
            const QRegularExpressionMatch match = pattern.match(screen(), m_taken);
            if (!match.hasMatch())
                return false;
            // An offset into the decoded text, so the next search starts behind this match.
            m_taken = match.capturedEnd();
            found = match.lastCapturedIndex() > 0 ? match.captured(1) : match.captured(0);
            return true;
        },
        limit);
    return found;
}

void TerminalSession::type(const QByteArray &keys)
{
    [[maybe_unused]] auto n = ::write(m_master, keys.data(), keys.size());
}

bool TerminalSession::stop()
{
    if (m_pid <= 0)
        return true;
    ::kill(m_pid, SIGTERM);
    int status = 0;
    const bool ended = waitUntil([&] { return ::waitpid(m_pid, &status, WNOHANG) == m_pid; });
    // Once reaped, the id may be reused, so the destructor must not signal it; after a timeout it
    // stays set and the destructor sends SIGKILL.
    if (ended)
        m_pid = -1;
    return ended;
}

} // namespace orvane::test
