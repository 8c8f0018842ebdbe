/*
 * Writes small .desktop files into a temporary tree and points the XDG variables there, so that a
 * scan finds these entries instead of the machine's own. The variables change for the whole
 * process, so a scan must come after the constructor, and the tree goes when the object does.
 */
#include "fake_applications.h"

#include <QDir>
#include <QFile>

namespace orvane::bench {

namespace {

const char *const kWords[] = {"Studio", "editor", "Viewer", "player", "Manager", "tools", "Office", "sync"};

void writeEntry(const QString &folder, const QString &fileName, const QString &name)
{
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + fileName);
    if (file.open(QIODevice::WriteOnly))
        file.write("[Desktop Entry]\nType=Application\nName=" + name.toUtf8() + "\nComment=A fake application\nExec="
                   + fileName.toUtf8() + " %U\nIcon=application-x-executable\nCategories=Utility;\n");
}

} // namespace

FakeApplications::FakeApplications(int count)
{
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.path() + QStringLiteral("/home")));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(m_dir.path() + QStringLiteral("/system")));
    for (int i = 0; i < count; ++i) {
        // The number keeps names distinct once the 64 word pairs repeat. Entry 10 is "Viewer
        // editor 10", in the system folder under vendor2, since 10 % 3 is 1 and 10 % 10 is 0.
        const QString name = QStringLiteral("%1 %2 %3").arg(kWords[i % 8]).arg(kWords[(i / 8) % 8]).arg(i);
        const QString base = i % 3 == 0 ? QStringLiteral("/home/applications") : QStringLiteral("/system/applications");
        const QString sub = i % 10 == 0 ? QStringLiteral("/vendor%1").arg(i % 4) : QString();
        writeEntry(m_dir.path() + base + sub, QStringLiteral("app%1.desktop").arg(i), name);
    }
}

void FakeApplications::install(const QString &name)
{
    writeEntry(m_dir.path() + QStringLiteral("/home/applications"), name.toLower() + QStringLiteral(".desktop"), name);
}

} // namespace orvane::bench
