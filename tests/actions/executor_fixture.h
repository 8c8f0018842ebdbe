#pragma once
// Shared set-up for executor tests: an executor over a command set whose
// processes are recorded (or real), and short ways to run a kind with a config.
#include "services/actions/action_executor.h"
#include "services/actions/linux/linux_command_set.h"
#include "services/actions/mac/mac_command_set.h"
#include "services/actions/recording_process_runner.h"
#include "support/test_support.h"

#include <QSet>
#include <gtest/gtest.h>
#include <ostream>

namespace orvane {

inline void PrintTo(const RecordedCall &c, std::ostream *os)
{
    *os << c.program.toStdString();
    for (const QString &a : c.args)
        *os << " [" << a.toStdString() << "]";
    if (c.input)
        *os << " <<< \"" << c.input->toStdString() << "\"";
    if (c.detached)
        *os << " (detached)";
    if (c.longRunning)
        *os << " (long-running)";
}

inline Tile tileOf(ActionType kind, Json config = Json::object())
{
    Tile t;
    t.id = QStringLiteral("tile_1");
    t.label = QStringLiteral("Test");
    t.icon = QStringLiteral("zap");
    t.color = QStringLiteral("ink");
    t.actionType = kind;
    t.actionConfig = std::move(config);
    return t;
}

inline RecordedCall call(const QString &program, QStringList args, std::optional<QByteArray> input = std::nullopt)
{
    return RecordedCall{program, std::move(args), std::move(input), false, false};
}

inline ActionOutcome ok(const QString &message) { return {message, kSuccess}; }
inline ActionOutcome bad(const QString &message) { return {message, kFailed}; }

// An executor over a recording runner; the command set is made by the subclass.
class RecordedExecutorTest : public ::testing::Test {
public:
    void makeExecutor(std::shared_ptr<CommandSet> tools)
    {
        executor = std::make_unique<ActionExecutor>(std::move(tools), [this](ActionType kind) {
            gateAsked.append(kind);
            return !denied.contains(kind);
        });
    }

    ActionOutcome run(ActionType kind, Json config = Json::object())
    {
        return test::waitFor(executor->run(tileOf(kind, std::move(config))));
    }

    std::shared_ptr<RecordingProcessRunner> runner = std::make_shared<RecordingProcessRunner>();
    std::unique_ptr<ActionExecutor> executor;
    QSet<ActionType> denied;
    QList<ActionType> gateAsked;
};

class MacExecutorTest : public RecordedExecutorTest {
protected:
    void SetUp() override { makeExecutor(makeMacCommandSet(runner, 8)); }
};

class LinuxExecutorTest : public RecordedExecutorTest {
protected:
    // X11 unless a subclass sets another desktop: never the one the tests run in.
    explicit LinuxExecutorTest(DesktopKind kind = DesktopKind::x11) : m_kind(kind) {}

    void SetUp() override
    {
        // Captures fall back to HOME/Desktop, which must not be the real one.
        m_oldHome = qgetenv("HOME");
        qputenv("HOME", m_home.path().toUtf8());
        // Installed applications are looked up by this map instead of the real folders.
        makeExecutor(makeLinuxCommandSet(
            runner, LinuxSystemFiles{},
            [this](const QString &name) -> std::optional<QString> {
                if (auto it = installedApps.constFind(name.toLower()); it != installedApps.constEnd())
                    return *it;
                return std::nullopt;
            },
            m_kind));
    }

    void TearDown() override { qputenv("HOME", m_oldHome); }

    QHash<QString, QString> installedApps; // lower-case name → .desktop file

private:
    DesktopKind m_kind;
    QTemporaryDir m_home;
    QByteArray m_oldHome;
};

} // namespace orvane
