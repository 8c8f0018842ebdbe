// The installed-application scans on fake folder trees.
#include "catalog/installed_apps.h"
#include "support/test_support.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvane;

namespace {

// Sets (or, with nullopt, unsets) an environment variable for the life of the guard.
class EnvGuard {
public:
    // The old state is read in the initialiser list, before the body changes the variable. A value
    // of nullopt removes the variable, while an empty array sets it to an empty string; the tests
    // below use both.
    EnvGuard(const char *name, std::optional<QByteArray> value)
        : _name(name), _had(qEnvironmentVariableIsSet(name)), _old(qgetenv(name))
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    // Puts back absence as well as content: a variable that was not set before is removed again,
    // not left empty.
    ~EnvGuard()
    {
        if (_had)
            qputenv(_name, _old);
        else
            qunsetenv(_name);
    }

private:
    // The pointer is kept without copying the text, so the name has to outlive the guard. String
    // literals do.
    const char *_name;
    // Needed beside the old value because qgetenv() gives an empty array both for an unset
    // variable and for an empty one.
    bool _had;
    QByteArray _old;
};

// A failed ASSERT leaves only this helper. The failure is recorded, but the calling test carries
// on.
void makeDir(const QString &path) { ASSERT_TRUE(QDir().mkpath(path)) << path.toStdString(); }

void writeFile(const QString &path, const QByteArray &content)
{
    // Creates the parent folders first, so tests can name nested paths directly.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(content);
}

QStringList labelsOf(const QList<ActionDef> &defs)
{
    QStringList labels;
    for (const ActionDef &d : defs)
        labels << d.label;
    return labels;
}

// Returns a pointer into the given list, so the list has to outlive its use. The match is
// case-sensitive, which keeps "Zeta" and "zeta" apart.
const ActionDef *find(const QList<ActionDef> &defs, const QString &name)
{
    for (const ActionDef &d : defs)
        if (d.label == name)
            return &d;
    return nullptr;
}

// A null entry gives an empty path, so a missing app shows up as a failed comparison instead of a
// crash.
QString pathOf(const ActionDef *def) { return def ? toQString(def->config["appPath"].get<std::string>()) : QString(); }

// The extra text is appended as it is and has to consist of whole lines, each with its newline.
QByteArray appEntry(const QByteArray &name, const QByteArray &extra = {})
{
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=run\n" + extra;
}

} // namespace

// --- macOS bundle walk -------------------------------------------------------

TEST(AppBundleScan, FolderRules)
{
    QTemporaryDir tmp;
    const QString apps = tmp.path() + "/Applications";
    const QString sys = tmp.path() + "/System/Applications";
    const QString home = tmp.path() + "/home/Applications";
    // Editor.app is one folder down and is expected in the list. Editor2.app is two down and is
    // not, and neither is Inner.app, because bundles are not searched inside.
    for (const char *p :
         {"Safari.app", "Tools/Editor.app", "Tools/More/Editor2.app", "Foo.app.app", "My.apple.app", "zeta.app",
          "Zeta.app", "Xcode.app/Contents/Applications/Inner.app", "Utilities/Terminal.app"})
        makeDir(apps + "/" + p);
    // The walk goes by name, so this plain file is expected in the list as "Plain".
    writeFile(apps + "/Plain.app", "not a folder, but named like a bundle");
    writeFile(apps + "/Notes.txt", "");
    makeDir(sys + "/Calculator.app");
    makeDir(sys + "/Utilities/Console.app");
    makeDir(home + "/Safari.app");
    makeDir(home + "/Home Only.app");

    // Order gives priority, with the first folder that holds a name winning. The missing folder at
    // the end must simply add nothing.
    const QList<ActionDef> defs = scanAppBundles(
        {apps, sys, sys + "/Utilities", apps + "/Utilities", home, tmp.path() + "/Missing"});

    // Sorting ignores case, and names that differ only in case put the capital first, as in
    // "Zeta", "zeta".
    EXPECT_EQ(labelsOf(defs),
              (QStringList{"Calculator", "Console", "Editor", "Foo", "Home Only", "My.apple", "Plain", "Safari",
                           "Terminal", "Xcode", "Zeta", "zeta"}));
    // Found in /Applications first, so the home copy is ignored.
    EXPECT_EQ(pathOf(find(defs, "Safari")), apps + "/Safari.app");
    // Reached both as a start folder and as a sub-folder: listed once.
    EXPECT_EQ(labelsOf(defs).count("Console"), 1);
    EXPECT_EQ(pathOf(find(defs, "Editor")), apps + "/Tools/Editor.app");
}

TEST(AppBundleScan, EntryShape)
{
    QTemporaryDir tmp;
    makeDir(tmp.path() + "/Safari.app");
    const QList<ActionDef> defs = scanAppBundles({tmp.path()});
    ASSERT_EQ(defs.size(), 1);
    const ActionDef &d = defs[0];
    EXPECT_EQ(d.type, ActionType::openApp);
    EXPECT_EQ(d.label, "Safari");
    EXPECT_EQ(d.description, "Launch Safari");
    EXPECT_EQ(d.icon, "appWindow");
    EXPECT_EQ(d.color, "blue");
    // The folder was made a moment ago, so the expected time is read back from the file system.
    const qint64 modified = QFileInfo(tmp.path() + "/Safari.app").lastModified().toMSecsSinceEpoch();
    // Keeps the comparison below from passing on two zero times.
    EXPECT_GT(modified, 0);
    EXPECT_EQ(d.config,
              (Json{{"appName", "Safari"},
                    {"appPath", toStd(tmp.path() + "/Safari.app")},
                    {"isSystem", false},
                    {"modified", modified}}));
}

TEST(AppBundleScan, BundleNamesAndSystemPaths)
{
    // Trailing .app endings are removed repeatedly, so Foo.app.app becomes "Foo". The text is not
    // removed elsewhere: My.apple.app loses its ending but keeps ".apple". A final slash is
    // ignored.
    const std::pair<QString, QString> names[] = {
        {"/Applications/Foo.app", "Foo"},     {"/Applications/Foo.app/", "Foo"},
        {"/Applications/Foo.app.app", "Foo"}, {"/Applications/My.apple.app", "My.apple"},
        {"/Applications/.app", ""},           {"Bar.app", "Bar"},
    };
    for (const auto &[path, name] : names)
        EXPECT_EQ(appBundleName(path), name) << path.toStdString();

    EXPECT_TRUE(isSystemBundlePath("/System/Applications/Calculator.app"));
    EXPECT_FALSE(isSystemBundlePath("/Applications/Safari.app"));
    // "System" further down a path does not count; it has to stand at the start.
    EXPECT_FALSE(isSystemBundlePath("/Users/me/System/Foo.app"));
}

TEST(AppBundleScan, StartFoldersFollowHome)
{
    const QStringList fixed = {"/Applications", "/System/Applications", "/System/Applications/Utilities",
                               "/Applications/Utilities"};
    {
        EnvGuard home("HOME", QByteArray("/Users/me"));
        EXPECT_EQ(appBundleStartFolders(), fixed + QStringList{"/Users/me/Applications"});
    }
    {
        EnvGuard home("HOME", std::nullopt);
        EXPECT_EQ(appBundleStartFolders(), fixed);
    }
    {
        // An empty HOME counts as unset. Joined blindly, it would give "/Applications" a second
        // time.
        EnvGuard home("HOME", QByteArray(""));
        EXPECT_EQ(appBundleStartFolders(), fixed);
    }
}

// --- .desktop scan -------------------------------------------------------------

TEST(DesktopAppScan, EntryRules)
{
    QTemporaryDir tmp;
    const QString user = tmp.path() + "/user/applications";
    const QString sys = tmp.path() + "/sys/applications";
    const QString flat = tmp.path() + "/flatpak/applications";
    writeFile(user + "/editor.desktop", appEntry("Editor"));
    writeFile(user + "/firefox.desktop", appEntry("Firefox", "NoDisplay=true\n")); // the user hid it
    writeFile(sys + "/firefox.desktop", appEntry("Firefox"));
    writeFile(sys + "/editor-copy.desktop", appEntry("Editor")); // same Name: first file wins
    writeFile(sys + "/hidden.desktop", appEntry("Hidden App", "Hidden=true\n"));
    writeFile(sys + "/nodisplay.desktop", appEntry("Helper", "NoDisplay=true\n"));
    // The keys hide an entry by their value, so writing them out as false leaves it visible.
    writeFile(sys + "/shown.desktop", appEntry("Shown", "NoDisplay=false\nHidden=false\n"));
    // From here to readme.txt the files must not be listed: a link, an entry without a type, one
    // without a name, one without a group and one with the wrong extension.
    writeFile(sys + "/link.desktop", "[Desktop Entry]\nType=Link\nName=Docs\nURL=https://example.org\n");
    writeFile(sys + "/untyped.desktop", "[Desktop Entry]\nName=Untyped\n");
    writeFile(sys + "/nameless.desktop", "[Desktop Entry]\nType=Application\nExec=x\n");
    writeFile(sys + "/broken.desktop", "Name=No group at all\n");
    writeFile(sys + "/readme.txt", appEntry("Not a desktop file"));
    // Two folders down and still found, unlike in the bundle walk.
    writeFile(sys + "/wine/Programs/game.desktop", appEntry("Game"));
    writeFile(sys + "/zeta.desktop", appEntry("zeta"));
    writeFile(sys + "/Zeta.desktop", appEntry("Zeta"));
    writeFile(flat + "/org.gimp.GIMP.desktop", appEntry("GIMP"));

    const QList<ActionDef> defs = scanDesktopEntries({user, sys, flat, tmp.path() + "/missing"});

    // "Firefox" is absent because the user's hidden copy has the same file name and comes from an
    // earlier folder. "Game" stands before "GIMP" because case is ignored; a plain character order
    // would swap them.
    EXPECT_EQ(labelsOf(defs), (QStringList{"Editor", "Game", "GIMP", "Shown", "Zeta", "zeta"}));
    EXPECT_EQ(pathOf(find(defs, "Editor")), user + "/editor.desktop");
    EXPECT_EQ(pathOf(find(defs, "Game")), sys + "/wine/Programs/game.desktop");
}

TEST(DesktopAppScan, UnreadableUserCopyDoesNotHideSystemEntry)
{
    QTemporaryDir tmp;
    // A copy that cannot be parsed must not claim its file name, whereas a valid copy with
    // NoDisplay=true does.
    writeFile(tmp.path() + "/user/firefox.desktop", "garbage without a group\n");
    writeFile(tmp.path() + "/sys/firefox.desktop", appEntry("Firefox"));
    const QList<ActionDef> defs = scanDesktopEntries({tmp.path() + "/user", tmp.path() + "/sys"});
    EXPECT_EQ(pathOf(find(defs, "Firefox")), tmp.path() + "/sys/firefox.desktop");
}

TEST(DesktopAppScan, EntryShapeAndFileTime)
{
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/editor.desktop";
    writeFile(path, appEntry("Text Editor"));
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(1700000000123);
    {
        // The time is set after the content is written, as writing would change it again, and the
        // inner scope closes the file before the scan.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    const QList<ActionDef> defs = scanDesktopEntries({tmp.path()});
    ASSERT_EQ(defs.size(), 1);
    EXPECT_EQ(defs[0].type, ActionType::openApp);
    EXPECT_EQ(defs[0].description, "Launch Text Editor");
    // The expected time is read back through QFileInfo, so rounding by the file system affects
    // both sides alike.
    EXPECT_EQ(defs[0].config,
              (Json{{"appName", "Text Editor"},
                    {"appPath", toStd(path)},
                    {"isSystem", false},
                    {"modified", QFileInfo(path).lastModified().toMSecsSinceEpoch()}}));
    // File systems may keep coarser times than milliseconds.
    EXPECT_NEAR(double(defs[0].config["modified"].get<qint64>()), 1700000000123.0, 1000.0);
}

TEST(DesktopAppScan, SystemPaths)
{
    EXPECT_TRUE(isSystemDesktopPath("/usr/share/applications/vim.desktop"));
    EXPECT_TRUE(isSystemDesktopPath("/usr/local/share/applications/x.desktop"));
    EXPECT_FALSE(isSystemDesktopPath("/home/me/.local/share/applications/x.desktop"));
    EXPECT_FALSE(isSystemDesktopPath("/var/lib/flatpak/exports/share/applications/x.desktop"));
    // The slash after /usr is part of the test, so a folder whose name merely begins with "usr"
    // does not match.
    EXPECT_FALSE(isSystemDesktopPath("/usrlocal/x.desktop"));
}

TEST(DesktopAppScan, FoldersFromXdgVariables)
{
    const QString flatpakSystem = "/var/lib/flatpak/exports/share/applications";
    {
        EnvGuard home("HOME", QByteArray("/h"));
        EnvGuard dataHome("XDG_DATA_HOME", QByteArray("/x/data"));
        // The list mixes edge cases: /b/ loses its slash, the relative item and the empty one
        // between the colons are skipped, and the second /a is dropped as a duplicate.
        EnvGuard dataDirs("XDG_DATA_DIRS", QByteArray("/a:/b/:relative:/a::/var/lib/flatpak/exports/share"));
        // The system Flatpak folder keeps the place it has in the variable and is not added again
        // at the end.
        EXPECT_EQ(desktopEntryFolders(),
                  (QStringList{"/x/data/applications", "/a/applications", "/b/applications", flatpakSystem,
                               "/x/data/flatpak/exports/share/applications"}));
    }
    {
        EnvGuard home("HOME", QByteArray("/h"));
        EnvGuard dataHome("XDG_DATA_HOME", std::nullopt);
        // An empty variable is treated like an unset one, so the two standard /usr folders are
        // used.
        EnvGuard dataDirs("XDG_DATA_DIRS", QByteArray(""));
        EXPECT_EQ(
            desktopEntryFolders(),
            (QStringList{"/h/.local/share/applications", "/usr/local/share/applications", "/usr/share/applications",
                         "/h/.local/share/flatpak/exports/share/applications", flatpakSystem}));
    }
}

TEST(InstalledApps, PlatformScanRunsAndIsSorted)
{
    QTemporaryDir tmp;
    writeFile(tmp.path() + "/data/applications/orvane-probe.desktop", appEntry("Orvane Probe"));
    // XDG_DATA_DIRS is left alone, so apps of the machine running the test may appear too. That is
    // why the checks cover one known entry and the order, not the full list.
    EnvGuard dataHome("XDG_DATA_HOME", (tmp.path() + "/data").toUtf8());
    const QList<ActionDef> defs = getInstalledAppsSync();
#ifndef Q_OS_MACOS
    EXPECT_NE(find(defs, "Orvane Probe"), nullptr);
#endif
    // Starting at 1 gives each entry a neighbour before it, and a list of one or none passes.
    for (qsizetype i = 1; i < defs.size(); ++i)
        EXPECT_LE(defs[i - 1].label.toLower(), defs[i].label.toLower());
}
