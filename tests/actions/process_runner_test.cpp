// The real process runner: exit codes, output, standard input, programs that
// cannot start, detached and interrupted processes, and a free event loop.
#include "services/actions/system_process_runner.h"
#include "support/test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace orvane {
namespace {

class SystemRunner : public ::testing::Test {
protected:
    ProcessResult run(const QString &program, const QStringList &args, RunOptions options = {})
    {
        return test::waitFor(runner.run(program, args, std::move(options)));
    }
    SystemProcessRunner runner;
};

TEST_F(SystemRunner, CapturesExitCodeAndBothOutputs)
{
    const ProcessResult r = run("/bin/sh", {"-c", "echo out; echo err >&2; exit 4"});
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_EQ(r.stdOut, "out\n");
    EXPECT_EQ(r.stdErr, "err\n");
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(run("true", {}).ok());
}

TEST_F(SystemRunner, WritesStandardInputAndClosesIt)
{
    const QByteArray text = "line one\nGrüße ✓\n";
    const ProcessResult r = run("cat", {}, RunOptions::withInput(text));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.stdOut.toUtf8(), text);
}

TEST_F(SystemRunner, ArgumentsAreNotInterpretedByAShell)
{
    const ProcessResult r = run("printf", {"%s|", "a b", "$HOME", "; rm x", "'q'"});
    EXPECT_EQ(r.stdOut, "a b|$HOME|; rm x|'q'|");
}

TEST_F(SystemRunner, ProgramsThatCannotStartSayWhy)
{
    const ProcessResult missing = run("orvane-no-such-program", {"x"});
    EXPECT_FALSE(missing.started);
    EXPECT_TRUE(missing.missing);
    EXPECT_EQ(missing.error, "No such program: orvane-no-such-program");
    EXPECT_FALSE(runner.has("orvane-no-such-program"));
    EXPECT_TRUE(runner.has("sh"));

    QTemporaryDir dir;
    const QString plain = dir.filePath("not-executable");
    QFile f(plain);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    f.close();
    const ProcessResult refused = run(plain, {});
    EXPECT_FALSE(refused.started);
    EXPECT_FALSE(refused.missing);
    EXPECT_FALSE(refused.error.isEmpty());
    EXPECT_FALSE(runner.has(plain));

    const LongRunStart notLong = test::waitFor(runner.startLong("orvane-no-such-program", {}));
    EXPECT_TRUE(notLong.result.missing);
    EXPECT_EQ(notLong.process, nullptr);
}

TEST_F(SystemRunner, KilledBySignalReportsMinusTheSignal)
{
    EXPECT_EQ(run("/bin/sh", {"-c", "kill -KILL $$"}).exitCode, -9);
}

TEST_F(SystemRunner, TheEventLoopRunsWhileAProcessRuns)
{
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    EXPECT_TRUE(run("sleep", {"0.4"}).ok());
    EXPECT_GE(ticks, 5);
}

TEST_F(SystemRunner, DetachedStartReturnsAtOnce)
{
    QTemporaryDir dir;
    const QString marker = dir.filePath("done");
    QElapsedTimer clock;
    clock.start();
    const ProcessResult r =
        test::waitFor(runner.startDetached("/bin/sh", {"-c", "sleep 0.3; touch '" + marker + "'"}));
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_LT(clock.elapsed(), 250);
    EXPECT_FALSE(QFile::exists(marker));
    EXPECT_TRUE(test::waitUntil([&] { return QFile::exists(marker); }, std::chrono::seconds(5)));

    EXPECT_TRUE(test::waitFor(runner.startDetached("orvane-no-such-program", {})).missing);
}

TEST_F(SystemRunner, LongRunningProcessStopsOnInterrupt)
{
    QTemporaryDir dir;
    const QString marker = dir.filePath("interrupted");
    // Like a recorder: finish the file on SIGINT, then exit cleanly.
    const QString script = "trap 'echo done > \"" + marker + "\"; exit 0' INT; while :; do sleep 0.05; done";
    LongRunStart start = test::waitFor(runner.startLong("/bin/sh", {"-c", script}));
    ASSERT_TRUE(start.result.started);
    ASSERT_NE(start.process, nullptr);
    test::spin(std::chrono::milliseconds(200));
    EXPECT_FALSE(QFile::exists(marker));

    const ProcessResult stopped = test::waitFor(start.process->interrupt());
    EXPECT_EQ(stopped.exitCode, 0);
    EXPECT_TRUE(QFile::exists(marker));

    // A second interrupt of a finished process answers at once.
    EXPECT_EQ(test::waitFor(start.process->interrupt(), std::chrono::seconds(2)).exitCode, 0);
}

} // namespace
} // namespace orvane
