// Application icons as 128 × 128 PNGs: from a path, from an icon theme, and the
// generic icon for everything that names nothing.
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

class AppIconTest : public ::testing::Test {
protected:
    void SetUp() override { m_themePaths = QIcon::themeSearchPaths(); }
    void TearDown() override { QIcon::setThemeSearchPaths(m_themePaths); }

    QVariant icon(const QVariant &argument) { return host.call("orvane/app_icon", "getAppIcon", argument); }
    QVariant iconOf(const QString &path) { return icon(QVariantMap{{"appPath", path}}); }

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
    QString entryWithIcon(const QString &icon)
    {
        return write("applications/" + QString::number(++m_entries) + ".desktop",
                     "[Desktop Entry]\nType=Application\nName=Test\nExec=true\nIcon=" + icon.toUtf8() + "\n");
    }

    // The answer as an image, after checking it is a 128 × 128 PNG.
    static QImage png(const QVariant &answer)
    {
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
    QStringList m_themePaths;
    int m_entries = 0;
};

} // namespace

TEST_F(AppIconTest, IconNamedByPathIsScaledIntoTheSquare)
{
    const QString picture = writeImage("pictures/wide.png", Qt::red, QSize(64, 32));
    const QImage image = png(iconOf(entryWithIcon(picture)));
    EXPECT_EQ(image.pixelColor(64, 64), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(64, 10).alpha(), 0) << "aspect kept: the wide icon leaves the top clear";
}

TEST_F(AppIconTest, IconNamedByThemeComesFromTheTheme)
{
    write("icons/hicolor/index.theme",
          "[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps,scalable/apps\n\n"
          "[48x48/apps]\nSize=48\n\n[scalable/apps]\nSize=128\nType=Scalable\n");
    writeImage("icons/hicolor/48x48/apps/orvane-test-app.png", Qt::green, QSize(48, 48));
    write("icons/hicolor/scalable/apps/orvane-test-app.svg",
          "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
          "<rect width='16' height='16' fill='#0000ff'/></svg>");
    QIcon::setThemeSearchPaths({dir.filePath("icons")});

    const QImage image = png(iconOf(entryWithIcon("orvane-test-app")));
    EXPECT_EQ(image.pixelColor(64, 64), QColor(Qt::blue)) << "the scalable icon wins, drawn at full size";
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::blue));
}

TEST_F(AppIconTest, InstalledApplicationsGetTheirOwnIcon)
{
    const QByteArray generic = iconOf("/nonexistent/app.desktop").toByteArray();
    int checked = 0;
    for (const QFileInfo &file : QDir("/usr/share/applications").entryInfoList({"*.desktop"}, QDir::Files)) {
        QFile f(file.filePath());
        if (!f.open(QIODevice::ReadOnly) || !f.readAll().contains("\nIcon="))
            continue;
        SCOPED_TRACE(file.filePath().toStdString());
        const QVariant answer = iconOf(file.filePath());
        png(answer);
        EXPECT_NE(answer.toByteArray(), generic);
        ++checked;
    }
    if (checked == 0)
        GTEST_SKIP() << "no installed application names an icon";
}

TEST_F(AppIconTest, AnythingThatNamesNoIconGetsTheGenericIcon)
{
    const QByteArray generic = iconOf("/nonexistent/Thing.app").toByteArray();
    const QImage genericImage = png(generic);
    EXPECT_GT(genericImage.pixelColor(64, 64).alpha(), 0) << "the generic icon is not empty";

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
    for (const QVariant &argument : {QVariant(), QVariant(QStringLiteral("/usr/share/applications/vim.desktop")),
                                     QVariant(QVariantMap{{"appPath", 3}}), QVariant(QVariantMap{})}) {
        EXPECT_EQ(host.reply("orvane/app_icon", "getAppIcon", argument).kind, ChannelMessenger::Reply::NotImplemented);
    }
    EXPECT_EQ(host.reply("orvane/app_icon", "getIcon", QVariantMap{{"appPath", "/x"}}).kind,
              ChannelMessenger::Reply::NotImplemented);
}
