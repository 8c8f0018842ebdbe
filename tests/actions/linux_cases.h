#pragma once
// The table of the linux command set's kinds (programs, arguments and standard input,
// and the outcomes), shared by the X11 and the Wayland tables.
#include "executor_fixture.h"

namespace orvane {

struct LinuxCase {
    const char *name;
    ActionType kind;
    Json config;
    QList<RecordedCall> calls;
    ActionOutcome whenOk;
    ActionOutcome whenFailing; // every program exits 1 with "boom" on standard error
};

inline void PrintTo(const LinuxCase &c, std::ostream *os) { *os << c.name; }

// Every kind that runs a program, as the X11 session does it.
QList<LinuxCase> linuxCases();

class LinuxKindsTest : public LinuxExecutorTest, public ::testing::WithParamInterface<LinuxCase> {
protected:
    using LinuxExecutorTest::LinuxExecutorTest;

    // The case's kind with every program answering, then with every one failing.
    void expectIssuedAndRead()
    {
        const LinuxCase &c = GetParam();
        EXPECT_EQ(run(c.kind, c.config), c.whenOk);
        EXPECT_EQ(runner->calls(), c.calls);

        runner->clearCalls();
        for (const RecordedCall &expected : c.calls)
            runner->answer(expected.program, {1, {}, QStringLiteral("boom\n")});
        EXPECT_EQ(run(c.kind, c.config), c.whenFailing);
        EXPECT_EQ(runner->calls(), c.calls);
    }
};

} // namespace orvane
