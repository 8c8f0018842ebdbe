#pragma once
// The table of the linux command set's kinds (programs, arguments and standard input,
// and the outcomes), shared by the X11 and the Wayland tables.
#include "executor_fixture.h"

#include <QFile>
#include <QTemporaryDir>

namespace orvane {

struct LinuxCase {
    const char *name;
    ActionType kind;
    Json config;
    QList<RecordedCall> calls;
    ActionOutcome whenOk;
    ActionOutcome whenFailing; // every program exits 1 with "boom" on standard error
    // The calls made then, when a failure ends the step early.
    std::optional<QList<RecordedCall>> failingCalls = std::nullopt;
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
        EXPECT_EQ(runner->calls(), c.failingCalls.value_or(c.calls));
    }
};

// A program the set needs that is not installed: the package its message names.
struct MissingProgramCase {
    const char *program;
    ActionType kind;
    Json config;
    const char *package;
};

inline void expectMissingProgramsNamed(LinuxExecutorTest &test, const QList<MissingProgramCase> &cases)
{
    for (const MissingProgramCase &c : cases) {
        test.runner->setMissing(QString::fromLatin1(c.program));
        EXPECT_EQ(test.run(c.kind, c.config),
                  bad(QStringLiteral("Missing program: %1 (install the %2 package)").arg(c.program, c.package)));
        test.runner->setMissing(QString::fromLatin1(c.program), false);
    }
}

// Programs of these names first on the search path, for real processes: each notes the
// arguments it was given (one a line, every run appended), those in `readsInput` also
// what it read, and `answers` gives a program a line to print.
class FakeToolsOnPath {
public:
    FakeToolsOnPath(const QStringList &names, const QStringList &readsInput = {},
                    const QHash<QString, QByteArray> &answers = {})
        : m_oldPath(qgetenv("PATH"))
    {
        for (const QString &name : names) {
            QFile script(m_bin.filePath(name));
            EXPECT_TRUE(script.open(QIODevice::WriteOnly));
            const QByteArray notes = m_bin.filePath(name).toUtf8();
            script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + notes + ".args'\n");
            if (readsInput.contains(name))
                script.write("cat > '" + notes + ".stdin'\n");
            if (answers.contains(name))
                script.write("echo '" + answers.value(name) + "'\n");
            script.close();
            script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        }
        qputenv("PATH", m_bin.path().toUtf8() + ":" + m_oldPath);
    }
    ~FakeToolsOnPath() { qputenv("PATH", m_oldPath); }

    QStringList argsOf(const QString &program) const
    {
        return read(program + ".args").split(u'\n', Qt::SkipEmptyParts);
    }
    QString inputOf(const QString &program) const { return read(program + ".stdin"); }

private:
    QString read(const QString &file) const
    {
        QFile f(m_bin.filePath(file));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir m_bin;
    QByteArray m_oldPath;
};

} // namespace orvane
