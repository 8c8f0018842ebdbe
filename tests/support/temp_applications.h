#pragma once
// Installed applications of a test's own: while alive, XDG_DATA_HOME and
// XDG_DATA_DIRS point into a temporary folder, so the .desktop scan reads only
// what the test writes there.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace orvane::test {

class TempApplications {
public:
    TempApplications() : m_oldHome(qgetenv("XDG_DATA_HOME")), m_oldDirs(qgetenv("XDG_DATA_DIRS"))
    {
        m_hadHome = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        m_hadDirs = qEnvironmentVariableIsSet("XDG_DATA_DIRS");
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.path() + QStringLiteral("/home")));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(m_dir.path() + QStringLiteral("/system")));
    }
    ~TempApplications()
    {
        restore("XDG_DATA_HOME", m_hadHome, m_oldHome);
        restore("XDG_DATA_DIRS", m_hadDirs, m_oldDirs);
    }
    TempApplications(const TempApplications &) = delete;
    TempApplications &operator=(const TempApplications &) = delete;

    // $XDG_DATA_HOME/applications and $XDG_DATA_DIRS/applications (made on first use).
    QString userFolder() const { return m_dir.path() + QStringLiteral("/home/applications"); }
    QString systemFolder() const { return m_dir.path() + QStringLiteral("/system/applications"); }

    // Writes `folder`/`fileName` as an application entry named `name`; the path.
    static QString add(const QString &folder, const QString &fileName, const QString &name)
    {
        QDir().mkpath(folder);
        const QString path = folder + QLatin1Char('/') + fileName;
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("[Desktop Entry]\nType=Application\nName=" + name.toUtf8() + "\nExec=true\n");
        return path;
    }
    QString addUserApp(const QString &name) const { return add(userFolder(), fileNameFor(name), name); }
    QString addSystemApp(const QString &name) const { return add(systemFolder(), fileNameFor(name), name); }

private:
    static QString fileNameFor(const QString &name)
    {
        return name.toLower().replace(QLatin1Char(' '), QLatin1Char('-')) + QStringLiteral(".desktop");
    }
    static void restore(const char *name, bool had, const QByteArray &old)
    {
        if (had)
            qputenv(name, old);
        else
            qunsetenv(name);
    }

    QTemporaryDir m_dir;
    QByteArray m_oldHome;
    QByteArray m_oldDirs;
    bool m_hadHome = false;
    bool m_hadDirs = false;
};

} // namespace orvane::test
