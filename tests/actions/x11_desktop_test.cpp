// The linux command set on a real X display (run under scripts/with-xvfb): a
// pasted snippet and a hotkey reach a test window, and a screenshot is a PNG
// file on the Desktop. Skipped when there is no display.
#include "executor_fixture.h"

#include "services/actions/system_process_runner.h"

#include <QDir>
#include <QLockFile>
#include <QProcess>

namespace orvane {
namespace {

using T = ActionType;

// The test window of x_key_window.cpp, with the lines it has written so far.
// Keys go to whichever window has the focus, so test windows on one display take
// turns: a lock file per display is held while a window is open.
class KeyWindowProcess {
public:
    KeyWindowProcess()
        : m_turn(QDir::tempPath() + QStringLiteral("/orvane-key-window-")
                 + qEnvironmentVariable("DISPLAY").remove(QLatin1Char(':')) + QStringLiteral(".lock"))
    {
        m_turn.setStaleLockTime(0);
        m_hasTurn = m_turn.tryLock(60 * 1000);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] {
            while (m_process.canReadLine())
                m_lines << QString::fromUtf8(m_process.readLine()).chopped(1);
        });
        m_process.start(QStringLiteral(ORVANE_X_KEY_WINDOW), {});
    }

    ~KeyWindowProcess()
    {
        m_process.kill();
        m_process.waitForFinished(3000);
    }

    // Waits until the window is shown and holds the keyboard focus.
    bool focused()
    {
        if (!m_hasTurn)
            return false;
        if (!waitFor([](const QString &l) { return l.startsWith(QLatin1String("WINDOW ")); }))
            return false;
        if (!m_lines.contains(QStringLiteral("FOCUS"))) {
            // Without a window manager the window may have to be given the focus.
            const QString id = m_lines.filter(QStringLiteral("WINDOW ")).first().mid(7);
            QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});
        }
        return waitFor([](const QString &l) { return l == QLatin1String("FOCUS"); });
    }

    bool waitForLine(const QString &line)
    {
        return waitFor([&](const QString &l) { return l == line; });
    }

    const QStringList &lines() const { return m_lines; }

private:
    bool waitFor(const std::function<bool(const QString &)> &match)
    {
        return test::waitUntil([&] { return std::any_of(m_lines.begin(), m_lines.end(), match); },
                               std::chrono::seconds(10));
    }

    QLockFile m_turn;
    bool m_hasTurn = false;
    QProcess m_process;
    QStringList m_lines;
};

class X11Desktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs an X display (run under scripts/with-xvfb)";
    }

    ActionOutcome run(ActionType kind, Json config = Json::object())
    {
        return test::waitFor(executor.run(tileOf(kind, std::move(config))));
    }

    ActionExecutor executor{makeLinuxCommandSet(std::make_shared<SystemProcessRunner>()), {}};
};

TEST_F(X11Desktop, SnippetIsPastedIntoTheFocusedWindow)
{
    KeyWindowProcess window;
    ASSERT_TRUE(window.focused()) << window.lines().join('\n').toStdString();

    const QString text = QStringLiteral("Thanks so much! Grüße ✓ \"quoted\" $HOME");
    EXPECT_EQ(run(T::snippet, {{"text", toStd(text)}}), ok(QStringLiteral("Pasted %1 characters").arg(text.size())));
    EXPECT_TRUE(window.waitForLine("PASTE " + text)) << window.lines().join('\n').toStdString();
    EXPECT_TRUE(window.waitForLine("KEY Ctrl+V"));
}

TEST_F(X11Desktop, HotkeyReachesTheFocusedWindow)
{
    KeyWindowProcess window;
    ASSERT_TRUE(window.focused()) << window.lines().join('\n').toStdString();

    struct Case {
        Json config;
        QString key;
    };
    const QList<Case> cases = {
        {{{"hotkeyKey", "K"}, {"hotkeyCtrl", true}, {"hotkeyShift", true}}, "KEY Ctrl+Shift+K"},
        {{{"hotkeyKey", "escape"}}, "KEY Esc"},
        {{{"hotkeyKey", "tab"}, {"hotkeyOpt", true}}, "KEY Alt+Tab"},
        {{{"hotkeyKey", ","}, {"hotkeyCtrl", true}}, "KEY Ctrl+,"},
        {{{"hotkeyKey", "f5"}}, "KEY F5"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(run(T::hotkey, c.config), ok("Triggered hotkey")) << c.config.dump();
        EXPECT_TRUE(window.waitForLine(c.key)) << c.key.toStdString() << " not in:\n"
                                               << window.lines().join('\n').toStdString();
    }
}

TEST_F(X11Desktop, ScreenshotIsAPngOnTheDesktop)
{
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    const ActionOutcome outcome = run(T::screenshot);
    qputenv("HOME", oldHome);

    EXPECT_EQ(outcome, ok("Screenshot saved to Desktop"));
    const QDir desktop(home.filePath(QStringLiteral("Desktop")));
    const QStringList shots = desktop.entryList({QStringLiteral("Screenshot_*.png")}, QDir::Files);
    ASSERT_EQ(shots.size(), 1) << desktop.entryList().join(' ').toStdString();
    EXPECT_TRUE(
        QRegularExpression(R"(^Screenshot_\d{4}-\d\d-\d\dT\d\d-\d\d-\d\d\.png$)").match(shots.first()).hasMatch());
    QFile png(desktop.filePath(shots.first()));
    ASSERT_TRUE(png.open(QIODevice::ReadOnly));
    EXPECT_EQ(png.read(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    EXPECT_GT(png.size(), 100);
}

} // namespace
} // namespace orvane
