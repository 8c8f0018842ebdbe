// Plugins: what a manifest must hold, which folders are found, and the real programs
// behind them: answers, live states, and programs that crash, hang or flood.
#include "services/actions/plugins/installed_plugins.h"
#include "services/actions/plugins/plugin_process.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace orvane::plugins {
namespace {

using namespace std::chrono_literals;

// A plugin folder: its manifest and an executable `run.sh` with the given body.
void writePlugin(const QString &folder, const QByteArray &manifest, const QByteArray &script = "exit 0")
{
    QDir().mkpath(folder);
    QFile m(folder + "/manifest.json");
    ASSERT_TRUE(m.open(QIODevice::WriteOnly));
    m.write(manifest);
    QFile s(folder + "/run.sh");
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    s.write("#!/bin/sh\n" + script + "\n");
    s.setPermissions(s.permissions() | QFileDevice::ExeOwner);
}

QByteArray manifestWith(const QByteArray &actions, const QByteArray &program = R"("./run.sh")")
{
    return R"({"id":"demo","name":"Demo","version":"1.0","program":)" + program + R"(,"actions":)" + actions + "}";
}

struct ManifestCase {
    const char *name;
    QByteArray manifest;
    const char *error; // empty: it reads
};

void PrintTo(const ManifestCase &c, std::ostream *os) { *os << c.name; }

class ManifestErrors : public ::testing::TestWithParam<ManifestCase> {};

TEST_P(ManifestErrors, SayWhatIsWrong)
{
    QTemporaryDir dir;
    writePlugin(dir.path(), GetParam().manifest);
    QFile(dir.filePath("face.png")).open(QIODevice::WriteOnly);
    const auto read = readPluginManifest(dir.path());
    if (*GetParam().error == '\0') {
        EXPECT_TRUE(std::holds_alternative<PluginManifest>(read)) << std::get<QString>(read).toStdString();
        return;
    }
    ASSERT_TRUE(std::holds_alternative<QString>(read));
    EXPECT_EQ(std::get<QString>(read), QString::fromUtf8(GetParam().error));
}

INSTANTIATE_TEST_SUITE_P(
    Manifests, ManifestErrors,
    ::testing::Values(
        ManifestCase{"reads", manifestWith(R"([{"name":"go","icon":"face.png","fields":[
            {"key":"n","type":"number","default":3},{"key":"on","type":"switch","default":true},
            {"key":"pick","type":"choice","choices":["a",{"value":"b","label":"Bee"}]},
            {"key":"pw","type":"secret"},{"key":"keys","type":"keys"}]}])"),
                     ""},
        ManifestCase{"not JSON", "{\"id\":", "manifest.json is not valid JSON"},
        ManifestCase{"no id", R"({"name":"Demo","version":"1","program":"./run.sh","actions":[{"name":"go"}]})",
                     "id is missing"},
        ManifestCase{"id with a slash", R"({"id":"../x","name":"D","version":"1","program":"./run.sh","actions":[]})",
                     "id \"../x\" may hold only letters, digits, '.', '_' and '-'"},
        ManifestCase{"newer protocol", R"({"protocol":2,"id":"demo"})",
                     "protocol 2 is newer than this Orvane speaks (1)"},
        ManifestCase{"no actions", manifestWith("[]"), "actions must list at least one action"},
        ManifestCase{"program outside", manifestWith(R"([{"name":"go"}])", R"("./nothing.sh")"),
                     "program \"./nothing.sh\" is not in the plugin's folder"},
        ManifestCase{"unknown field type", manifestWith(R"([{"name":"go","fields":[{"key":"k","type":"colour"}]}])"),
                     "actions[0].fields[0].type \"colour\" is not one of text, number, choice, switch, secret, keys"},
        ManifestCase{"default of the wrong type",
                     manifestWith(R"([{"name":"go","fields":[{"key":"k","type":"number","default":"3"}]}])"),
                     "actions[0].fields[0].default has the wrong type for its field"},
        ManifestCase{"built-in secret",
                     manifestWith(R"([{"name":"go","fields":[{"key":"k","type":"secret","default":"hunter2"}]}])"),
                     "actions[0].fields[0].default is not allowed for a secret"},
        ManifestCase{"reserved key", manifestWith(R"([{"name":"go","fields":[{"key":"plugin","type":"text"}]}])"),
                     "actions[0].fields[0].key \"plugin\" is not a usable key"},
        ManifestCase{"picture elsewhere", manifestWith(R"([{"name":"go","icon":"../face.png"}])"),
                     "actions[0].icon \"../face.png\" is neither an icon name nor a picture in the folder"},
        ManifestCase{"choice without choices",
                     manifestWith(R"([{"name":"go","fields":[{"key":"k","type":"choice"}]}])"),
                     "actions[0].fields[0].choices must list at least one choice"},
        ManifestCase{"twice the same action", manifestWith(R"([{"name":"go"},{"name":"go"}])"),
                     "actions: the name \"go\" appears twice"}));

TEST(PluginScan, FindsGoodFoldersListsBadOnesAndKeepsTheFirstOfAnId)
{
    QTemporaryDir user, system;
    writePlugin(user.filePath("demo"), manifestWith(R"([{"name":"go","label":"Go!","icon":"play"}])"));
    writePlugin(user.filePath("broken"), "not json");
    writePlugin(system.filePath("demo-again"), manifestWith(R"([{"name":"other"}])"));
    QDir().mkpath(system.filePath("empty"));

    const PluginScan scan = scanPlugins({user.path(), system.path(), user.filePath("absent")});
    ASSERT_EQ(scan.plugins.size(), 1);
    const PluginManifest &demo = scan.plugins.first();
    EXPECT_EQ(demo.folder, user.filePath("demo"));
    EXPECT_EQ(demo.program, QStringList{user.filePath("demo/run.sh")});
    ASSERT_TRUE(demo.action("go"));
    EXPECT_EQ(demo.action("go")->label, "Go!");
    EXPECT_EQ(demo.action("go")->icon, "play");

    QStringList problems;
    for (const PluginProblem &p : scan.problems)
        problems << QDir(p.folder).dirName() + ": " + p.error;
    problems.sort();
    EXPECT_EQ(
        problems,
        QStringList({"broken: manifest.json is not valid JSON",
                     "demo-again: the id \"demo\" is taken by a plugin found earlier, in " + user.filePath("demo"),
                     "empty: manifest.json is missing"}));
}

// A real program behind a plugin, with limits short enough for a test.
class PluginProgram : public ::testing::Test {
protected:
    PluginProcess &start(const QByteArray &script)
    {
        writePlugin(dir.path(), manifestWith(R"([{"name":"go"}])"), script);
        auto read = readPluginManifest(dir.path());
        EXPECT_TRUE(std::holds_alternative<PluginManifest>(read));
        PluginLimits limits;
        limits.runTimeout = 1500ms;
        limits.firstBackoff = 200ms;
        process = std::make_unique<PluginProcess>(std::get<PluginManifest>(read), limits);
        process->onState = [this](const PluginLiveState &state) { states.append(state); };
        return *process;
    }
    ActionOutcome run(const char *tile = "t_1")
    {
        return test::waitFor(process->run("go", tile, {{"word", "hi"}}), 30s);
    }

    QTemporaryDir dir;
    std::unique_ptr<PluginProcess> process;
    QList<PluginLiveState> states;
};

// Answers each run with the word it was given, after a live state for the tile.
constexpr const char *kEcho = R"sh(pwd > started
while IFS= read -r line; do
  case $line in *'"type":"run"'*)
    id=$(printf '%s' "$line" | sed 's/.*"id":"\([^"]*\)".*/\1/')
    word=$(printf '%s' "$line" | sed 's/.*"word":"\([^"]*\)".*/\1/')
    echo 'not a message'
    printf '{"type":"state","tile":"t_1","value":7,"label":"Seven"}\n'
    printf '{"type":"result","id":"%s","status":"success","message":"said %s"}\n' "$id" "$word";;
  esac
done)sh";

TEST_F(PluginProgram, AnswersRunsInItsFolderAndPushesLiveStates)
{
    start(kEcho);
    EXPECT_EQ(run(), ActionOutcome({"said hi", kSuccess}));
    EXPECT_EQ(run(), ActionOutcome({"said hi", kSuccess}));
    const qint64 pid = process->processId();
    EXPECT_GT(pid, 0);
    ASSERT_EQ(states.size(), 2);
    EXPECT_EQ(states[0].tileId, "t_1");
    EXPECT_EQ(states[0].value, "7");
    EXPECT_EQ(states[0].label, "Seven");
    EXPECT_FALSE(states[0].icon);
    // Started once, in its own folder.
    QFile started(dir.filePath("started"));
    ASSERT_TRUE(started.open(QIODevice::ReadOnly));
    EXPECT_EQ(started.readAll().trimmed(), QDir(dir.path()).canonicalPath().toUtf8());
    EXPECT_EQ(process->processId(), pid);
}

struct Misbehaviour {
    const char *name;
    QByteArray script;
    const char *message;
};

void PrintTo(const Misbehaviour &c, std::ostream *os) { *os << c.name; }

class PluginFaults : public PluginProgram, public ::testing::WithParamInterface<Misbehaviour> {};

// Each fault fails the run with a clear message, leaves this process small, and the
// program is started again after its back-off (the second start answers).
TEST_P(PluginFaults, FailTheRunAndRestartTheProgram)
{
    const Misbehaviour &c = GetParam();
    // The first start misbehaves; later ones (a marker file exists) answer.
    start("[ -e again ] || {\ntouch again\n" + c.script + "\nexit 0\n}\n" + kEcho);
    const qint64 before = test::statusKiB(QCoreApplication::applicationPid(), "VmRSS");
    const ActionOutcome outcome = run();
    const qint64 after = test::statusKiB(QCoreApplication::applicationPid(), "VmRSS");
    EXPECT_EQ(outcome.status, kFailed);
    EXPECT_EQ(outcome.message, QString::fromUtf8(c.message));
    EXPECT_LT(after - before, 32 * 1024) << "KiB more after the run";

    // While it backs off, runs fail at once and say so.
    EXPECT_EQ(process->state(), PluginProcess::State::backingOff);
    EXPECT_EQ(run().message, QString::fromUtf8(c.message) + "; starting it again shortly");
    ASSERT_TRUE(QTest::qWaitFor([&] { return process->state() == PluginProcess::State::running; }, 5000));
    EXPECT_EQ(run(), ActionOutcome({"said hi", kSuccess}));
}

INSTANTIATE_TEST_SUITE_P(
    Programs, PluginFaults,
    ::testing::Values(
        Misbehaviour{"crashes", "read -r line; read -r line; read -r line; kill -SEGV $$", "Plugin “Demo” crashed"},
        Misbehaviour{"exits", "read -r line; read -r line; read -r line; exit 3",
                     "Plugin “Demo” stopped (exit code 3)"},
        Misbehaviour{"never answers", "while read -r line; do :; done", "Plugin “Demo” did not answer within 1.5 s"},
        Misbehaviour{"prints 100 MB of lines", "head -c 100000000 /dev/zero | tr '\\0' '\\n'; sleep 30",
                     "Plugin “Demo” wrote too much output and was stopped"},
        Misbehaviour{"prints one endless line", "exec cat /dev/zero",
                     "Plugin “Demo” wrote a line longer than 64 KiB and was stopped"},
        Misbehaviour{"floods its errors", "exec cat /dev/zero >&2",
                     "Plugin “Demo” wrote too much output and was stopped"}));

TEST_F(PluginProgram, ProgramThatCannotStartFailsEachRunWithTheReason)
{
    start("exit 0");
    QFile::remove(dir.filePath("run.sh"));
    const ActionOutcome outcome = run();
    EXPECT_EQ(outcome.status, kFailed);
    EXPECT_TRUE(outcome.message.startsWith("Plugin “Demo” could not start: ")) << outcome.message.toStdString();
}

} // namespace
} // namespace orvane::plugins
