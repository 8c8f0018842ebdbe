// The built program under X: the desktop window and the phone window come up,
// pass the first-run gate, are grabbed into build/screenshots/*.png, and close;
// with a system tray, closing hides the window to the tray instead.
#include "support/private_xvfb.h"
#include "ui_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QScopeGuard>
#include <QThread>
#include <cstring>
#include <xcb/xcb.h>

using namespace orvane;
using namespace orvane::test;

namespace {

QString screenshotDir() { return QFileInfo(QStringLiteral(ORVANE_EXE)).absoluteDir().filePath("screenshots"); }

// An X server without a window manager resets when its last client leaves; holding
// a connection keeps the server up between the programs started here.
class XConnection {
public:
    XConnection()
    {
        for (int attempt = 0; attempt < 40 && !m_connection; ++attempt) {
            m_connection = xcb_connect(nullptr, nullptr);
            if (xcb_connection_has_error(m_connection)) {
                xcb_disconnect(m_connection);
                m_connection = nullptr;
                QThread::msleep(50);
            }
        }
    }
    ~XConnection()
    {
        if (m_connection)
            xcb_disconnect(m_connection);
    }
    bool ok() const { return m_connection != nullptr; }

private:
    xcb_connection_t *m_connection = nullptr;
};

struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ProgramRun runProgram(const QStringList &arguments, const QString &configDir, const QString &screenshot)
{
    QTemporaryDir xdgConfig;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ORVANE_CONFIG_DIR", configDir);
    env.insert("XDG_CONFIG_HOME", xdgConfig.path()); // the autostart entry lands here
    env.insert("ORVANE_BROADCAST_ADDR", "127.255.255.255");
    env.insert("ORVANE_TOOLS", "linux");
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("ORVANE_SCREENSHOT", screenshot);
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(ORVANE_EXE), arguments);
    ProgramRun run;
    if (!process.waitForStarted(10000))
        return run;
    waitUntil([&] { return process.state() == QProcess::NotRunning; }, std::chrono::seconds(60));
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
    } else {
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

int distinctColours(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

void writePreferences(const QString &dir, const Json &document)
{
    QFile file(QDir(dir).filePath("preferences.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(Json{{"orvane.v1", dumpJson(document).toStdString()}}.dump()));
}

} // namespace

TEST(Program, WindowsComeUpBehindTheGateAndAreGrabbed)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X display (run under scripts/with-xvfb)";
    XConnection keepServerUp;
    ASSERT_TRUE(keepServerUp.ok());

    const Device mac{.id = "dev_mac", .name = "Studio Mac", .platform = "mac", .pairedAt = 1, .lastSeenAt = 1};
    struct Case {
        const char *name;
        QStringList arguments;
        std::optional<Json> document; // none: a first start
        const char *stage;
        QSize size;
    };
    const Case cases[] = {
        {"desktop-onboarding", {"--port", "0"}, std::nullopt, "onboarding", {900, 720}},
        {"desktop-welcome", {"--port", "0"}, uiDocument(true), "welcome", {900, 720}},
        {"desktop-shell", {"--port", "0"}, uiDocument(true, {pairedPhone()}), "shell", {900, 720}},
        {"phone-shell", {"--phone"}, uiDocument(true, {mac}), "shell", {390, 844}},
    };
    for (const Case &c : cases) {
        QTemporaryDir config;
        if (c.document) {
            // The phone side keeps its file in its own folder.
            const QString dir = c.arguments.contains("--phone") ? QDir(config.path()).filePath("phone") : config.path();
            QDir().mkpath(dir);
            writePreferences(dir, *c.document);
        }
        const QString shot = QDir(screenshotDir()).filePath(QString::fromUtf8(c.name) + ".png");
        QFile::remove(shot);

        const ProgramRun run = runProgram(c.arguments, config.path(), shot);

        // Without a tray (Xvfb has none) closing the window ends the program.
        EXPECT_EQ(run.exitCode, 0) << c.name << "\n" << run.err.toStdString();
        const QString expected = QString("Screenshot saved: %1 (window \"Orvane\", %2x%3, showing %4)")
                                     .arg(shot)
                                     .arg(c.size.width())
                                     .arg(c.size.height())
                                     .arg(c.stage);
        EXPECT_TRUE(run.out.contains(expected)) << c.name << "\n" << run.out.toStdString();
        EXPECT_FALSE(run.err.contains("qrc:/Orvane/")) << c.name << ": QML warnings\n" << run.err.toStdString();

        const QImage image(shot);
        ASSERT_FALSE(image.isNull()) << c.name;
        EXPECT_EQ(image.size(), c.size) << c.name;
        EXPECT_GT(distinctColours(image), 40) << c.name << ": the window looks blank";
    }
}

namespace {

QStringList xdotoolLines(const QStringList &arguments)
{
    QProcess p;
    p.start("xdotool", arguments);
    p.waitForFinished(5000);
    return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

QRect windowGeometry(const QString &id)
{
    const QStringList lines = xdotoolLines({"getwindowgeometry", "--shell", id});
    auto field = [&](const char *key) {
        for (const QString &line : lines)
            if (line.startsWith(QString(key) + "="))
                return line.mid(int(strlen(key)) + 1).toInt();
        return 0;
    };
    return QRect(field("X"), field("Y"), field("WIDTH"), field("HEIGHT"));
}

// The program's shown windows (its X class is "orvane"): the main window, the
// icon embedded in the tray, and the tray's menu while it is open, told apart by
// their size.
struct ProgramWindows {
    QString main;
    QRect icon;
    QRect menu;
};

ProgramWindows programWindows()
{
    ProgramWindows found;
    for (const QString &id : xdotoolLines({"search", "--onlyvisible", "--class", "^orvane$"})) {
        const QRect r = windowGeometry(id);
        if (r.width() >= 800)
            found.main = id;
        else if (r.height() <= 32)
            found.icon = r;
        else
            found.menu = r;
    }
    return found;
}

// What a window manager sends when the user clicks a window's close button.
void askWindowToClose(xcb_window_t window)
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    auto atom = [&](const char *name) {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, strlen(name), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return value;
    };
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // A checked request is a round trip: the server has taken the event before we
    // hang up. Flushing alone is not enough; the server may see the hang-up first
    // and drop what was still unread.
    free(xcb_request_check(
        c, xcb_send_event_checked(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event))));
    xcb_disconnect(c);
}

// The desktop program with a paired phone (so it shows the shell) and its own folders.
struct DesktopProgram {
    QTemporaryDir config;
    QTemporaryDir xdgConfig;
    QProcess process;

    bool start()
    {
        writePreferences(config.path(), uiDocument(true, {pairedPhone()}));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ORVANE_CONFIG_DIR", config.path());
        env.insert("XDG_CONFIG_HOME", xdgConfig.path());
        env.insert("ORVANE_BROADCAST_ADDR", "127.255.255.255");
        env.insert("ORVANE_TOOLS", "linux");
        env.insert("QT_QPA_PLATFORM", "xcb");
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(ORVANE_EXE), {"--port", "0"});
        return process.waitForStarted(10000);
    }
    ~DesktopProgram()
    {
        process.kill();
        process.waitForFinished(5000);
    }
};

} // namespace

// Without a tray nothing could bring a hidden window back: the close request ends the program.
TEST(Program, ClosingWithoutATrayEndsTheProgram)
{
    PrivateXvfb display;
    ASSERT_TRUE(display.isRunning());
    DesktopProgram desktop;
    ASSERT_TRUE(desktop.start());
    QString window;
    ASSERT_TRUE(waitUntil([&] { return !(window = programWindows().main).isEmpty(); }, std::chrono::seconds(30)));

    askWindowToClose(xcb_window_t(window.toULong()));
    ASSERT_TRUE(desktop.process.waitForFinished(20000)) << "the window's close request ends the program";
    EXPECT_EQ(desktop.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(desktop.process.exitCode(), 0) << desktop.process.readAllStandardError().toStdString();
}

// With a tray on the display (trayer), closing the window hides it in the tray; the
// tray's menu, opened with the pointer, brings it back and ends the program, and a
// left click on the icon shows the window too.
TEST(Program, ClosingHidesToTheTrayWhoseMenuShowsAndQuits)
{
    PrivateXvfb display; // the pointer and the menu's keyboard grab stay ours
    ASSERT_TRUE(display.isRunning());
    QProcess tray;
    tray.start("trayer",
               {"--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "200", "--height", "30"});
    ASSERT_TRUE(tray.waitForStarted(5000)) << "trayer is installed by scripts/install-deps";
    ASSERT_TRUE(waitUntil(
        [] {
            return !xdotoolLines({"search", "--onlyvisible", "--class", "^trayer$"}).isEmpty();
        },
        std::chrono::seconds(30)));

    DesktopProgram desktop;
    QProcess &program = desktop.process;
    ASSERT_TRUE(desktop.start());
    auto cleanup = qScopeGuard([&] {
        tray.kill();
        tray.waitForFinished(5000);
    });

    ProgramWindows shown;
    ASSERT_TRUE(waitUntil([&] { return !(shown = programWindows()).main.isEmpty() && shown.icon.isValid(); },
                          std::chrono::seconds(30)));
    const QPoint iconCentre = shown.icon.center();
    spin(std::chrono::milliseconds(500));

    askWindowToClose(xcb_window_t(shown.main.toULong()));
    const bool hidden = waitUntil([] { return programWindows().main.isEmpty(); }, std::chrono::seconds(20));
    ASSERT_TRUE(hidden);
    spin(std::chrono::milliseconds(500));
    EXPECT_EQ(program.state(), QProcess::Running) << "the program lives on in the tray";
    EXPECT_TRUE(programWindows().icon.isValid());

    // The tray embeds its icons a moment after they appear: a click that came too
    // early is repeated.
    auto openTrayMenu = [&]() -> QRect {
        QRect menu;
        for (int attempt = 0; attempt < 5 && !menu.isValid(); ++attempt) {
            QProcess::execute("xdotool",
                              {"mousemove", QString::number(iconCentre.x()), QString::number(iconCentre.y())});
            QProcess::execute("xdotool", {"click", "3"});
            waitUntil([&] { return (menu = programWindows().menu).isValid(); }, std::chrono::milliseconds(1500));
        }
        spin(std::chrono::milliseconds(300)); // the menu grabs pointer and keyboard
        return menu;
    };

    // The status line is disabled, so the first item the keys reach is "Show Orvane".
    ASSERT_TRUE(openTrayMenu().isValid());
    QProcess::execute("xdotool", {"key", "Down", "Return"});
    EXPECT_TRUE(waitUntil([] { return !programWindows().main.isEmpty(); }, std::chrono::seconds(15)))
        << "\"Show Orvane\" brings the window back";

    askWindowToClose(xcb_window_t(programWindows().main.toULong()));
    ASSERT_TRUE(waitUntil([] { return programWindows().main.isEmpty(); }, std::chrono::seconds(20)));
    QProcess::execute("xdotool", {"mousemove", QString::number(iconCentre.x()), QString::number(iconCentre.y())});
    QProcess::execute("xdotool", {"click", "1"});
    EXPECT_TRUE(waitUntil([] { return !programWindows().main.isEmpty(); }, std::chrono::seconds(15)))
        << "a left click on the tray icon brings the window back";

    // "Quit Orvane" is the menu's last row: clicked with the pointer.
    const QRect menu = openTrayMenu();
    ASSERT_TRUE(menu.isValid());
    QProcess::execute("xdotool",
                      {"mousemove", QString::number(menu.center().x()), QString::number(menu.bottom() - 12)});
    spin(std::chrono::milliseconds(200));
    QProcess::execute("xdotool", {"click", "1"});
    EXPECT_TRUE(program.waitForFinished(15000)) << "\"Quit Orvane\" ends the program";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
}
