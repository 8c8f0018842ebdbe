// What a page's auto-switch target holds for an installed application.
#include "catalog/auto_switch_target.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvane;

TEST(AutoSwitchTarget, TheWindowClassOnLinuxTheNameOnAMac)
{
    QTemporaryDir dir;
    auto entry = [&](const QString &file, const QByteArray &extra) {
        const QString path = dir.filePath(file);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("[Desktop Entry]\nType=Application\nName=Text Editor\nExec=true\n" + extra);
        return ActionDef{
            ActionType::openApp, "Text Editor", "",
            "appWindow",         "blue",        Json{{"appName", "Text Editor"}, {"appPath", path.toStdString()}}};
    };
    struct Case {
        const char *name;
        ActionDef app;
        bool macNames;
        QString target;
    };
    const Case cases[] = {
        {"StartupWMClass wins", entry("org.example.Editor.desktop", "StartupWMClass=example-editor\n"), false,
         "example-editor"},
        {"else the file's name", entry("org.gnome.TextEditor.desktop", ""), false, "org.gnome.TextEditor"},
        {"a Mac matches names", entry("mac.desktop", "StartupWMClass=x\n"), true, "Text Editor"},
        {"a bundle, not a .desktop file",
         ActionDef{ActionType::openApp, "Safari", "", "appWindow", "blue",
                   Json{{"appName", "Safari"}, {"appPath", "/Applications/Safari.app"}}},
         false, "Safari"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(autoSwitchTarget(c.app, c.macNames), c.target) << c.name;
}
