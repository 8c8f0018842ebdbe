// The built program under X: the desktop window and the phone window come up,
// pass the first-run gate, are grabbed into build/screenshots/*.png, and close.
#include "ui_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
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
