#include "wayland_session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <unistd.h>

namespace orvane::test {

namespace {

bool runScript(const QStringList &arguments, QString *output)
{
    QProcess script;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDPW_SHIM", ORVANE_XDPW_SHIM);
    script.setProcessEnvironment(env);
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(ORVANE_WAYLAND_SESSION, arguments);
    const bool finished = script.waitForFinished(30000);
    *output = QString::fromUtf8(script.readAll()).trimmed();
    return finished && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
}

} // namespace

std::unique_ptr<WaylandSession> WaylandSession::start(Compositor compositor, QString *why)
{
    std::unique_ptr<WaylandSession> session(new WaylandSession);
    const QString name = compositor == Compositor::sway ? "sway" : "mutter";
    session->m_dir = QDir::temp().filePath(QString("orvane-wl-%1-%2").arg(name).arg(::getpid()));
    QString output;
    if (!runScript({"start", session->m_dir, name, "1280x720"}, &output)) {
        *why = name + " session did not start: " + output;
        runScript({"stop", session->m_dir}, &output);
        session->m_dir.clear();
        return nullptr;
    }
    QFile envFile(QDir(session->m_dir).filePath("env"));
    envFile.open(QIODevice::ReadOnly);
    static const QRegularExpression assignment("([A-Z_]+)=(\\S*)");
    for (const QString &line : QString::fromUtf8(envFile.readAll()).split('\n')) {
        auto it = assignment.globalMatch(line);
        while (it.hasNext()) {
            const auto match = it.next();
            session->m_environment.insert(match.captured(1), match.captured(2));
        }
    }
    if (::getuid() == 0) {
        const QString user = session->m_environment.value("WL_USER");
        session->m_launcher = {"setpriv", "--reuid=" + user, "--regid=" + user, "--init-groups", "--"};
    }
    return session;
}

WaylandSession::~WaylandSession()
{
    if (m_dir.isEmpty())
        return;
    QString output;
    runScript({"stop", m_dir}, &output);
    // ORVANE_KEEP_SESSION_LOGS=1 keeps the session's folder (its logs) for a look afterwards.
    if (qEnvironmentVariableIsEmpty("ORVANE_KEEP_SESSION_LOGS"))
        QDir(m_dir).removeRecursively();
}

QProcessEnvironment WaylandSession::environment() const { return m_environment; }

QString WaylandSession::reachable(const QString &path) const
{
    // Programs named without a folder are the system's, found through PATH.
    if (!QFileInfo(path).isAbsolute() || m_launcher.isEmpty()
        || QProcess::execute(m_launcher.first(), m_launcher.mid(1) + QStringList{"test", "-x", path}) == 0)
        return path;
    const QString copy = QDir(m_dir).filePath("bin/" + QFileInfo(path).fileName());
    QDir().mkpath(QFileInfo(copy).path());
    QFile::remove(copy);
    QFile::copy(path, copy);
    QFile::setPermissions(copy,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                              | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                              | QFileDevice::ExeOther);
    return copy;
}

QString WaylandSession::ownedFolder(const QString &name) const
{
    const QString path = QDir(m_dir).filePath("home/" + name);
    QDir().mkpath(path);
    if (::getuid() == 0)
        QProcess::execute("chown", {"-R", m_environment.value("WL_USER") + ":", path});
    return path;
}

std::unique_ptr<QProcess> WaylandSession::spawn(const QString &program, const QStringList &arguments,
                                                const QProcessEnvironment &extra) const
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(m_environment);
    env.insert("QT_QPA_PLATFORM", "wayland");
    env.insert(extra);
    process->setProcessEnvironment(env);
    if (m_launcher.isEmpty())
        process->start(program, arguments);
    else
        process->start(m_launcher.first(), m_launcher.mid(1) + QStringList{reachable(program)} + arguments);
    process->waitForStarted(5000);
    return process;
}

QByteArray WaylandSession::run(const QString &program, const QStringList &arguments, int limitMs, int *exitCode) const
{
    auto process = spawn(program, arguments);
    if (!process->waitForFinished(limitMs)) {
        process->kill();
        process->waitForFinished(2000);
    }
    if (exitCode)
        *exitCode = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    return process->readAllStandardOutput();
}

} // namespace orvane::test
