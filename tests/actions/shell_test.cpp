// Shell commands: the danger check, and the result rules with a real /bin/sh.
#include "executor_fixture.h"

#include "services/actions/system_process_runner.h"

namespace orvane {
namespace {

using T = ActionType;

// One row of the danger table: a command and whether the check must refuse it. These rows go
// through the fixture's recording runner, so no listed command is executed; the tests further down
// use a real shell instead.
struct DangerCase {
    const char *command;
    bool blocked;
};

void PrintTo(const DangerCase &c, std::ostream *os) { *os << c.command; }

class ShellDanger : public MacExecutorTest, public ::testing::WithParamInterface<DangerCase> {};

TEST_P(ShellDanger, BlocksOnlyMatchingCommandsAndRunsNothingThen)
{
    const DangerCase &c = GetParam();
    const ActionOutcome outcome = run(T::shell, {{"command", c.command}});
    if (c.blocked) {
        // A refusal must come before the runner is reached, hence the empty call list.
        EXPECT_EQ(outcome, bad("Blocked: command matched a dangerous pattern"));
        EXPECT_TRUE(runner->calls().isEmpty());
    } else {
        EXPECT_EQ(outcome.status, kSuccess);
        // The command travels as a single unchanged argument, and "--" ends the shell's own
        // options before it.
        EXPECT_EQ(runner->calls(), QList<RecordedCall>({call("/bin/zsh", {"-c", "--", c.command})}));
    }
}

// "visudo -c" contains "sudo" followed by a space and is refused; "pseudo ls" does not contain
// "sudo" at all. For /dev/null it is the redirection that matches, not the path.
INSTANTIATE_TEST_SUITE_P(
    Patterns, ShellDanger,
    ::testing::Values(DangerCase{"sudo ls", true}, DangerCase{"visudo -c", true}, // not anchored at a word start
                      DangerCase{"pseudo ls", false}, DangerCase{"sudo\tls", true}, DangerCase{"sudols", false},
                      DangerCase{"rm -rf /tmp/x", true}, DangerCase{"rm   -rf x", true},
                      DangerCase{"rm -r -f x", false}, DangerCase{"rm -fr x", false},
                      DangerCase{"RM -RF x", false}, // case-sensitive
                      DangerCase{":(){ :|:& };:", true}, DangerCase{":()  {", true},
                      DangerCase{"mkfs.ext4 /dev/sdz1", true}, DangerCase{"dd if=/dev/zero of=x", true},
                      DangerCase{"dd  if=x", true}, DangerCase{"echo hi > /dev/null", true},
                      DangerCase{"echo hi >/dev/null", true}, DangerCase{"cat /dev/null", false},
                      DangerCase{"echo hello", false}, DangerCase{"", false}));

TEST_F(MacExecutorTest, ShellWithoutCommandRunsTheEmptyCommand)
{
    // A missing command is treated as an empty one, which leaves two spaces between "$" and the
    // arrow.
    EXPECT_EQ(run(T::shell), ok("$  → exit 0"));
    EXPECT_EQ(runner->calls(), QList<RecordedCall>({call("/bin/zsh", {"-c", "--", ""})}));
}

// The linux set runs /bin/sh for real.
class RealShell : public ::testing::Test {
protected:
    ActionOutcome shell(const QString &command)
    {
        // Builds a shell tile from the command and waits for its outcome.
        return test::waitFor(executor.run(tileOf(T::shell, {{"command", toStd(command)}})));
    }
    ActionExecutor executor{makeLinuxCommandSet(std::make_shared<SystemProcessRunner>()), {}};
};

TEST_F(RealShell, AnswersFollowTheExitCodeAndOutput)
{
    struct Case {
        QString command;
        ActionOutcome outcome;
    };
    // On success the message is the last non-blank line of standard output, or "$ command → exit
    // 0" when there is none; a warning on standard error does not replace it. On failure standard
    // error comes first, then "Exit" with the code, negative for a signal: SIGTERM is 15, so -15.
    const QList<Case> cases = {
        {"printf 'one\\ntwo\\n'", ok("two")},
        {"printf 'one\\ntwo\\n\\n  \\n'", ok("two")}, // trailing blank lines are trimmed away
        {"true", ok("$ true → exit 0")},
        {"exit 3", bad("Exit 3")},
        {"echo out; echo 'it broke' >&2; exit 2", bad("it broke")},
        {"echo 'only a warning' >&2", ok("$ echo 'only a warning' >&2 → exit 0")},
        {"printf 'Grüße ✓'", ok("Grüße ✓")},
        {"kill -TERM $$", bad("Exit -15")},
        // Nothing is connected to standard input: a reader sees its end at once.
        {"cat", ok("$ cat → exit 0")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(shell(c.command), c.outcome) << c.command.toStdString();
}

// These numbers fill about 1.3 MB, far beyond the kept tail, so the last line must survive the
// dropping of earlier output.
TEST_F(RealShell, ManyLinesOfOutputAreReadCompletely) { EXPECT_EQ(shell("seq 1 200000"), ok("200000")); }

TEST_F(RealShell, LongOutputGivesABoundedMessageEndingLikeTheOutput)
{
    // The mark is one UTF-16 unit and counts towards the limit of 4096, leaving 4095 for text.
    const QString cut = QStringLiteral("…");
    struct Case {
        QString command;
        ActionOutcome outcome;
    };
    // Exactly 4096 characters stay whole; with one more, the mark replaces the first two. "END"
    // takes three of the 4095 units, leaving 4092, and " last" takes five, leaving 4090. For the
    // emoji 4095 is odd, so 2047 pairs fit and the message is 4095 units long.
    const QList<Case> cases = {
        // One 20 MB line.
        {"head -c 20000000 /dev/zero | tr '\\0' x", ok(cut + QString(4095, u'x'))},
        {"printf '%4096s' '' | tr ' ' y", ok(QString(4096, u'y'))},
        {"printf 'a%4096s' '' | tr ' ' y", ok(cut + QString(4095, u'y'))},
        // Many lines, then a long last one.
        {"seq 1 100000; head -c 100000 /dev/zero | tr '\\0' z; printf END", ok(cut + QString(4092, u'z') + "END")},
        // Failing with a flood on standard error: its end is the message.
        {"head -c 5000000 /dev/zero | tr '\\0' e >&2; echo ' last' >&2; exit 1",
         bad(cut + QString(4090, u'e') + " last")},
        // 3000 emoji are 6000 UTF-16 units; the cut would fall inside a pair, so that one goes.
        {"printf '😀%.0s' $(seq 3000)", ok(cut + QStringLiteral("😀").repeated(2047))},
    };
    for (const Case &c : cases) {
        const ActionOutcome outcome = shell(c.command);
        EXPECT_EQ(outcome, c.outcome) << c.command.toStdString();
        EXPECT_LE(outcome.message.size(), 4096) << c.command.toStdString();
        // Half a surrogate pair at the cut would make the text invalid.
        EXPECT_TRUE(outcome.message.isValidUtf16()) << c.command.toStdString();
    }
}

TEST_F(RealShell, ACommandStartingWithADashIsACommand)
{
    // Taken as an option, this would not lead to a lookup. "not found" shows that the shell tried
    // to run it; what the shell prints before that is left open.
    const ActionOutcome outcome = shell("--help");
    EXPECT_EQ(outcome.status, kFailed);
    EXPECT_TRUE(outcome.message.endsWith("--help: not found")) << outcome.message.toStdString();
}

} // namespace
} // namespace orvane
