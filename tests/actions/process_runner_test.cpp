// The real process runner: exit codes, output, standard input, programs that
// cannot start, detached and interrupted processes, and a free event loop.
#include "services/actions/system_process_runner.h"
#include "services/actions/tool_output.h"
#include "support/test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

namespace orvane {
namespace {

// Runs real child processes through one runner per test. run() hands the runner's pending result
// to test::waitFor, which keeps the event loop turning until the result is there, so a test reads
// like blocking code. Starting has three forms: run() collects output and exit code,
// startDetached() answers while the child is still working, and startLong() gives back a process
// that can be interrupted later.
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
    // A bare name is found through PATH, unlike the full path used above.
    EXPECT_TRUE(run("true", {}).ok());
}

TEST_F(SystemRunner, WritesStandardInputAndClosesIt)
{
    // cat ends when it reads end of file, so getting an exit code at all shows that the input was
    // closed. The multi-byte characters and the final newline must come back unchanged.
    const QByteArray text = "line one\nGrüße ✓\n";
    const ProcessResult r = run("cat", {}, RunOptions::withInput(text));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.stdOut.toUtf8(), text);
}

TEST_F(SystemRunner, ArgumentsAreNotInterpretedByAShell)
{
    // printf repeats its format for each further argument, so four arguments give four pieces
    // ending in "|". A shell in between would have expanded $HOME and split at the semicolon.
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
    // The file exists but is created without execute permission. That is a failed start with an
    // error text, yet not a missing program.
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

    // A failed long start carries its reason in result and leaves process null, so test the
    // pointer before using it.
    const LongRunStart notLong = test::waitFor(runner.startLong("orvane-no-such-program", {}));
    EXPECT_TRUE(notLong.result.missing);
    EXPECT_EQ(notLong.process, nullptr);
}

TEST_F(SystemRunner, KilledBySignalReportsMinusTheSignal)
{
    // $$ is the shell's own process id, and SIGKILL is 9, hence -9. The minus sign keeps signal
    // deaths apart from ordinary exit codes.
    EXPECT_EQ(run("/bin/sh", {"-c", "kill -KILL $$"}).exitCode, -9);
}

TEST_F(SystemRunner, TheEventLoopRunsWhileAProcessRuns)
{
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    // A second, so that starting the child (slow in a sanitizer build, where forking
    // takes a few hundred ms) leaves most of it to the loop.
    EXPECT_TRUE(run("sleep", {"1"}).ok());
    // A free loop could tick about 50 times in one second at 20 ms; five leaves room for a slow
    // machine.
    EXPECT_GE(ticks, 5);
}

TEST_F(SystemRunner, DetachedStartReturnsAtOnce)
{
    QTemporaryDir dir;
    const QString marker = dir.filePath("done");
    QElapsedTimer clock;
    clock.start();
    const ProcessResult r = test::waitFor(runner.startDetached("/bin/sh", {"-c", "sleep 0.3; touch '" + marker + "'"}));
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 0);
    // The child sleeps 300 ms, so a start that waited for it could not finish within 250. The exit
    // code 0 above therefore is not the child's own.
    EXPECT_LT(clock.elapsed(), 250);
    EXPECT_FALSE(QFile::exists(marker));
    // The child outlives the start call. Waiting for its marker also keeps the temporary directory
    // from being removed before the child writes there.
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
    // Gives the shell time to install its trap. A SIGINT arriving earlier would kill it, leaving
    // no marker.
    test::spin(std::chrono::milliseconds(200));
    EXPECT_FALSE(QFile::exists(marker));

    const ProcessResult stopped = test::waitFor(start.process->interrupt());
    EXPECT_EQ(stopped.exitCode, 0);
    EXPECT_TRUE(QFile::exists(marker));

    // A second interrupt of a finished process answers at once.
    EXPECT_EQ(test::waitFor(start.process->interrupt(), std::chrono::seconds(2)).exitCode, 0);
}

TEST(SystemRunnerGrace, AnInterruptedProcessThatDoesNotEndIsKilled)
{
    // Like wf-recorder on a still screen: it takes the interrupt and never ends.
    SystemProcessRunner runner(std::chrono::milliseconds(300));
    LongRunStart start = test::waitFor(
        runner.startLong("/bin/sh", {"-c", "trap '' INT; while :; do sleep 0.05; done"}));
    ASSERT_TRUE(start.result.started);
    test::spin(std::chrono::milliseconds(100));
    const ProcessResult stopped = test::waitFor(start.process->interrupt(), std::chrono::seconds(5));
    EXPECT_EQ(stopped.exitCode, -SIGKILL);
}

TEST_F(SystemRunner, KeepsOnlyTheTailOfEachChannel)
{
    // Far more than the tail on both channels, with a marker written last on each.
    const ProcessResult r = run("/bin/sh",
                                {"-c",
                                 "head -c 3000000 /dev/zero | tr '\\0' o; printf OUT;"
                                 "head -c 3000000 /dev/zero | tr '\\0' e >&2; printf ERR >&2"});
    EXPECT_TRUE(r.ok());
    // The last three bytes are the marker, so the filler takes up the rest of the tail. Each
    // channel has its own tail.
    EXPECT_EQ(r.stdOut, QString(kOutputTailBytes - 3, u'o') + "OUT");
    EXPECT_EQ(r.stdErr, QString(kOutputTailBytes - 3, u'e') + "ERR");
}

TEST_F(SystemRunner, ACharacterCutByTheTailIsLeftOut)
{
    // 40000 two-byte "é" and a "z": the tail starts on the second byte of one.
    const ProcessResult r = run("/bin/sh", {"-c", "printf 'é%.0s' $(seq 40000); printf z"});
    // The output is 80001 bytes and the tail 65536, so it starts at offset 14465, inside a
    // character. Dropping that byte leaves 65535: 32767 characters of two bytes, and the z.
    EXPECT_EQ(r.stdOut, QString(32767, QChar(0xE9)) + "z");
}

TEST(OutputTail, KeepsTheLastBytesWhateverThePieces)
{
    // Sizes below, at and just above the limit, reached in one piece or several.
    const QList<QList<qsizetype>> pieces = {
        {5, 7},
        {kOutputTailBytes},
        {kOutputTailBytes + 1},
        {1, kOutputTailBytes},
        {kOutputTailBytes - 1, 1},
        {kOutputTailBytes - 1, 2},
        {100000, 3, 70000, 1},
        {40000, 40000, 40000, 40000, 40000},
    };
    for (const QList<qsizetype> &sizes : pieces) {
        OutputTail tail;
        QByteArray all;
        for (qsizetype size : sizes) {
            QByteArray piece(size, 'a');
            // The alphabet continues across pieces: after 5 bytes "abcde" the next piece starts
            // with "f". A lost or misplaced byte therefore shows up in the comparison.
            for (qsizetype i = 0; i < size; ++i)
                piece[i] = char('a' + (all.size() + i) % 26);
            all += piece;
            tail.add(piece);
        }
        EXPECT_EQ(tail.text(), QString::fromLatin1(all.right(kOutputTailBytes))) << ::testing::PrintToString(sizes);
        // Exactly kOutputTailBytes is not a cut; one byte more is.
        EXPECT_EQ(tail.cut(), all.size() > kOutputTailBytes) << ::testing::PrintToString(sizes);
    }
}

} // namespace
} // namespace orvane
