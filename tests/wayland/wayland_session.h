#pragma once
// A headless Wayland desktop for one test suite (tests/wayland/wayland-session): started
// once, shared by the suite's cases, stopped with everything it started. Programs of the
// test run in it as its user (an unprivileged one when the tests run as root).
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <memory>

namespace orvane::test {

class WaylandSession {
public:
    enum class Compositor { sway, mutter };

    // Starts one; null with `why` set when it cannot start here.
    static std::unique_ptr<WaylandSession> start(Compositor compositor, QString *why);
    ~WaylandSession();

    // The variables of a program in the session (on top of the test's own).
    QProcessEnvironment environment() const;
    // The command prefix that runs a program as the session's user (empty when that is us).
    QStringList launcher() const { return m_launcher; }
    // A new folder the session's user owns.
    QString ownedFolder(const QString &name) const;
    QString folder() const { return m_dir; }
    // `path` itself when the session's user may run it, else a copy of it that it may
    // (a build under root's home is closed to other users).
    QString reachable(const QString &path) const;

    // Starts a program in the session; its output stays readable through the process.
    std::unique_ptr<QProcess> spawn(const QString &program, const QStringList &arguments,
                                    const QProcessEnvironment &extra = {}) const;
    // Runs a program in the session to its end (at most `limitMs`); its standard output.
    QByteArray run(const QString &program, const QStringList &arguments, int limitMs = 10000,
                   int *exitCode = nullptr) const;

private:
    WaylandSession() = default;
    QString m_dir;
    QStringList m_launcher;
    QProcessEnvironment m_environment;
};

} // namespace orvane::test
