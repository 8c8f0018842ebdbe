// Application icons as 128 × 128 PNGs: from a path, from the user's icon theme (and
// the themes it inherits, hicolor and the common fallbacks), and the generic icon for
// everything that names nothing. Every theme is a fixture tree: the machine's own
// icons never decide a result.
#include "host/plugins/icon_theme_lookup.h"
#include "host/x11/x11_screen_backend.h"
#include "host_fixture.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using orvane::channels::ChannelMessenger;
using orvane::test::HostChannels;

namespace {

// Qt's icon theme settings are global to the process, so each test starts from empty ones and puts
// the earlier values back at the end. The fixture tree lives in a temporary folder, and paths
// given to the helpers are relative to it.
class AppIconTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = {QIcon::themeName(), QIcon::fallbackThemeName(), QIcon::themeSearchPaths(),
                   QIcon::fallbackSearchPaths()};
        // With all four empty, a test that never calls useFixtureThemes() has no theme folder to
        // find icons in.
        QIcon::setThemeName({});
        QIcon::setFallbackThemeName({});
        QIcon::setThemeSearchPaths({});
        QIcon::setFallbackSearchPaths({});
    }
    void TearDown() override
    {
        QIcon::setThemeName(m_saved.theme);
        QIcon::setFallbackThemeName(m_saved.fallback);
        QIcon::setThemeSearchPaths(m_saved.searchPaths);
        QIcon::setFallbackSearchPaths(m_saved.pixmapPaths);
    }

    // Qt's lookup set up as at start-up, over the fixture's folders only.
    void useFixtureThemes(const QString &currentDesktop = {})
    {
        // The fields are positional: settings folder, desktop name, theme folders, then folders of
        // unthemed pixmaps.
        orvane::host::useDesktopIconThemes(
            {dir.filePath("config"), currentDesktop, {dir.filePath("icons")}, {dir.filePath("pixmaps")}});
    }
    // A theme folder with one directory of 16 × 16 icons and the given Inherits=.
    void theme(const QString &name, const QString &inherits = {})
    {
        // Without a parent the Inherits line is left out altogether, not written empty. The
        // section name has to match the folder themeIcon() writes to.
        write("icons/" + name + "/index.theme",
              "[Icon Theme]\nName=" + name.toUtf8() + "\n"
                  + (inherits.isEmpty() ? "" : "Inherits=" + inherits.toUtf8() + "\n")
                  + "Directories=16x16/apps\n\n[16x16/apps]\nSize=16\nType=Fixed\n");
    }
    void themeIcon(const QString &theme, const QString &name, QColor color)
    {
        writeImage("icons/" + theme + "/16x16/apps/" + name + ".png", color, QSize(16, 16));
    }

    // A not-implemented or error reply surfaces here as an exception; tests that expect one use
    // host.reply() instead.
    QVariant icon(const QVariant &argument) { return host.call("orvane/app_icon", "getAppIcon", argument); }
    QVariant iconOf(const QString &path) { return icon(QVariantMap{{"appPath", path}}); }

    // Creates missing parent folders, replaces an existing file and returns the absolute path, so
    // the result can go straight into iconOf().
    QString write(const QString &name, const QByteArray &text)
    {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text);
        return path;
    }
    QString writeImage(const QString &name, QColor color, QSize size)
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(color);
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        image.save(path, "PNG");
        return path;
    }
    // The icon may be an absolute path or a theme name. The counter gives every entry its own file
    // (1.desktop, 2.desktop), so several entries can exist in one test.
    QString entryWithIcon(const QString &icon)
    {
        return write("applications/" + QString::number(++m_entries) + ".desktop",
                     "[Desktop Entry]\nType=Application\nName=Test\nExec=true\nIcon=" + icon.toUtf8() + "\n");
    }

    // The answer as an image, after checking it is a 128 × 128 PNG.
    static QImage png(const QVariant &answer)
    {
        // These are EXPECT checks because ASSERT cannot be used in a function that returns a
        // value. Bytes that do not decode give a null image, which then fails the size check.
        EXPECT_EQ(answer.typeId(), QMetaType::QByteArray);
        const QByteArray bytes = answer.toByteArray();
        EXPECT_TRUE(bytes.startsWith("\x89PNG"));
        const QImage image = QImage::fromData(bytes, "PNG");
        EXPECT_EQ(image.size(), QSize(128, 128));
        return image;
    }

    QTemporaryDir dir;
    HostChannels host{std::make_shared<orvane::host::X11ScreenBackend>(":4999")};

private:
    // The order of the fields must match the braces in SetUp(), which fill them by position.
    struct {
        QString theme, fallback;
        QStringList searchPaths, pixmapPaths;
    } m_saved;
    int m_entries = 0;
};

} // namespace

TEST_F(AppIconTest, IconNamedByPathIsScaledIntoTheSquare)
{
    const QString picture = writeImage("pictures/wide.png", Qt::red, QSize(64, 32));
    const QImage image = png(iconOf(entryWithIcon(picture)));
    // 64 × 32 doubles to 128 × 64 and sits in the middle, covering rows 32 to 95: row 64 is red
    // and row 10 stays transparent.
    EXPECT_EQ(image.pixelColor(64, 64), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(64, 10).alpha(), 0) << "aspect kept: the wide icon leaves the top clear";
}

TEST_F(AppIconTest, IconNamedByThemeComesFromTheTheme)
{
    // The same name exists as a green 48-pixel PNG and a blue SVG, so the colour of the answer
    // tells which file was chosen.
    write("icons/hicolor/index.theme",
          "[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps,scalable/apps\n\n"
          "[48x48/apps]\nSize=48\n\n[scalable/apps]\nSize=128\nType=Scalable\n");
    writeImage("icons/hicolor/48x48/apps/orvane-test-app.png", Qt::green, QSize(48, 48));
    write("icons/hicolor/scalable/apps/orvane-test-app.svg",
          "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
          "<rect width='16' height='16' fill='#0000ff'/></svg>");
    useFixtureThemes();

    const QImage image = png(iconOf(entryWithIcon("orvane-test-app")));
    EXPECT_EQ(image.pixelColor(64, 64), QColor(Qt::blue)) << "the scalable icon wins, drawn at full size";
    // A pixel close to the corner is blue only if the 16 × 16 drawing was scaled up to the whole
    // square; a small icon in the middle would leave it clear.
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::blue));
}

TEST_F(AppIconTest, ThemeIconsFollowTheUsersThemeItsParentsAndTheCommonFallbacks)
{
    // Shaped like a desktop: the user's theme inherits a parent, Adwaita is installed
    // and hicolor holds what applications install.
    theme("hicolor");
    theme("Adwaita");
    theme("Parent");
    theme("Mine", "Parent");
    // Colours identify the source. "overridden-app" exists twice, black in hicolor and yellow in
    // Mine, so the order of the search shows in the result.
    themeIcon("Adwaita", "printer", Qt::red);
    themeIcon("Parent", "inherited-app", Qt::green);
    themeIcon("hicolor", "installed-app", Qt::blue);
    themeIcon("hicolor", "overridden-app", Qt::black);
    themeIcon("Mine", "overridden-app", Qt::yellow);
    writeImage("pixmaps/legacy-app.png", Qt::cyan, QSize(16, 16));

    // The settings file is relative to the config folder; an empty name means that no settings are
    // written for the row.
    struct Case {
        const char *what;
        QByteArray settingsFile, settings, desktop;
        QString icon;
        QColor expected;
    };
    const QByteArray gtkMine = "[Settings]\ngtk-icon-theme-name=Mine\n";
    const QByteArray kdeMine = "[Icons]\nTheme=Mine\n";
    // In the row for a theme that is not installed, the settings name "Gone", which has no folder
    // here, so "printer" must still come from Adwaita in red.
    const Case cases[] = {
        {"no theme configured: Adwaita", "", "", "", "printer", Qt::red},
        {"no theme configured: hicolor", "", "", "", "installed-app", Qt::blue},
        {"user's theme falls back to Adwaita", "gtk-3.0/settings.ini", gtkMine, "GNOME", "printer", Qt::red},
        {"inherited theme", "gtk-3.0/settings.ini", gtkMine, "GNOME", "inherited-app", Qt::green},
        {"GTK 4 settings", "gtk-4.0/settings.ini", gtkMine, "GNOME", "inherited-app", Qt::green},
        {"KDE settings", "kdeglobals", kdeMine, "KDE", "inherited-app", Qt::green},
        {"user's theme beats hicolor", "kdeglobals", kdeMine, "KDE", "overridden-app", Qt::yellow},
        {"user's theme, then hicolor", "kdeglobals", kdeMine, "KDE", "installed-app", Qt::blue},
        {"configured theme not installed", "gtk-3.0/settings.ini", "[Settings]\ngtk-icon-theme-name=Gone\n", "",
         "printer", Qt::red},
        {"unthemed pixmap", "", "", "", "legacy-app", Qt::cyan},
        {"unthemed pixmap named with its extension", "", "", "", "legacy-app.png", Qt::cyan},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Settings of the row before would otherwise take part: the GTK 3 file would still be
        // there when the GTK 4 row runs.
        QDir(dir.filePath("config")).removeRecursively();
        if (!c.settingsFile.isEmpty())
            write("config/" + QString::fromUtf8(c.settingsFile), c.settings);
        // The theme name outlives a row as well, so a "Mine" set earlier must not reach a row that
        // configures nothing.
        QIcon::setThemeName({});
        useFixtureThemes(QString::fromUtf8(c.desktop));
        EXPECT_EQ(png(iconOf(entryWithIcon(c.icon))).pixelColor(64, 64), c.expected);
    }
}

TEST_F(AppIconTest, ConfiguredIconThemeComesFromTheDesktopsSettings)
{
    // Only the name of the theme is checked here, so themes such as Papirus need no folder in the
    // fixture.
    struct Case {
        const char *what;
        QList<QPair<QString, QByteArray>> files;
        QString desktop, expected;
    };
    // Two rows hold both a KDE and a GTK 3 file that disagree, and the desktop name decides: KDE
    // takes breeze-dark from kdeglobals, while GNOME takes Adwaita from the GTK file.
    const Case cases[] = {
        {"nothing configured", {}, "GNOME", ""},
        {"GTK 3", {{"gtk-3.0/settings.ini", "[Settings]\ngtk-icon-theme-name=Papirus\n"}}, "XFCE", "Papirus"},
        {"GTK 4 before GTK 3",
         {{"gtk-4.0/settings.ini", "[Settings]\ngtk-icon-theme-name=Four\n"},
          {"gtk-3.0/settings.ini", "[Settings]\ngtk-icon-theme-name=Three\n"}},
         "GNOME",
         "Four"},
        {"KDE on KDE",
         {{"kdeglobals", "[Icons]\nTheme=breeze-dark\n"},
          {"gtk-3.0/settings.ini", "[Settings]\ngtk-icon-theme-name=breeze\n"}},
         "KDE",
         "breeze-dark"},
        {"GTK's on another desktop",
         {{"kdeglobals", "[Icons]\nTheme=breeze-dark\n"},
          {"gtk-3.0/settings.ini", "[Settings]\ngtk-icon-theme-name=Adwaita\n"}},
         "GNOME",
         "Adwaita"},
        {"KDE's when nothing else says", {{"kdeglobals", "[Icons]\nTheme=Oxygen\n"}}, "", "Oxygen"},
        {"other keys only", {{"gtk-3.0/settings.ini", "[Settings]\ngtk-theme-name=Adwaita-dark\n"}}, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(dir.filePath("config")).removeRecursively();
        for (const auto &[file, text] : c.files)
            write("config/" + file, text);
        // The folder lists stay empty because reading the configured name needs only the settings
        // folder and the desktop.
        EXPECT_EQ(orvane::host::configuredIconTheme({dir.filePath("config"), c.desktop, {}, {}}), c.expected);
    }
}

TEST_F(AppIconTest, AnythingThatNamesNoIconGetsTheGenericIcon)
{
    // A path that does not exist supplies the reference. The cases below are compared with it byte
    // for byte, so the generic icon has to be encoded the same way each time.
    const QByteArray generic = iconOf("/nonexistent/Thing.app").toByteArray();
    const QImage genericImage = png(generic);
    EXPECT_GT(genericImage.pixelColor(64, 64).alpha(), 0) << "the generic icon is not empty";

    // These are a missing entry, a folder, an entry without Icon=, an unknown theme name, a
    // picture that was never written, bytes that are no entry, and an empty path. The garbage has
    // an explicit length of 11 because it starts with a zero byte, which would otherwise end it at
    // once.
    const QString cases[] = {
        "/nonexistent/app.desktop",
        dir.path(),
        write("applications/no-icon.desktop", "[Desktop Entry]\nType=Application\nName=X\n"),
        entryWithIcon("no-such-icon-anywhere"),
        entryWithIcon(dir.filePath("broken.png")),
        write("applications/garbage.desktop", QByteArray("\x00\xff\xfe garbage", 11)),
        "",
    };
    for (const QString &path : cases) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(iconOf(path).toByteArray(), generic);
    }
}

TEST_F(AppIconTest, CallsWithoutATextPathAreNotImplemented)
{
    // No argument, a bare string, a number as the path and a map without the key: the path counts
    // only as text under "appPath".
    for (const QVariant &argument : {QVariant(), QVariant(QStringLiteral("/usr/share/applications/vim.desktop")),
                                     QVariant(QVariantMap{{"appPath", 3}}), QVariant(QVariantMap{})}) {
        EXPECT_EQ(host.reply("orvane/app_icon", "getAppIcon", argument).kind, ChannelMessenger::Reply::NotImplemented);
    }
    // Here the argument has the right shape and only the method name is unknown.
    EXPECT_EQ(host.reply("orvane/app_icon", "getIcon", QVariantMap{{"appPath", "/x"}}).kind,
              ChannelMessenger::Reply::NotImplemented);
}
