#pragma once
// Runs the desktop's programs for the command sets: a program that cannot start
// becomes the step's failure, and values from tiles never pass as options.
#include "services/actions/process_runner.h"

#include <QString>
#include <QStringList>
#include <QCoro/QCoroTask>
#include <functional>
#include <memory>

namespace orvane {

class DesktopPrograms {
public:
    // The Debian package that provides a program, empty when unknown.
    using PackageOf = std::function<QString(const QString &program)>;

    explicit DesktopPrograms(std::shared_ptr<ProcessRunner> runner, PackageOf packageOf = {});

    ProcessRunner &runner() const { return *m_runner; }

    // Runs a program. One that cannot be started throws: StepFailure "Missing program: NAME
    // (install the PACKAGE package)" when it is not installed and its package is known,
    // otherwise std::runtime_error with the system's reason.
    QCoro::Task<ProcessResult> exec(QString program, QStringList args, RunOptions options = {}) const;
    // Starts a long-running program, with the same rules as exec for one that cannot start.
    QCoro::Task<LongRunStart> execLong(QString program, QStringList args) const;
    // Runs a program for a query: nothing is thrown, a failed start reads as not ok.
    QCoro::Task<ProcessResult> query(QString program, QStringList args) const;

    // The package that provides the program; empty when unknown.
    QString packageOf(const QString &program) const;

private:
    std::shared_ptr<ProcessRunner> m_runner;
    PackageOf m_packageOf;
};

// "Missing program: NAME (install the PACKAGE package)".
QString missingProgramMessage(const QString &program, const QString &package);

// Values from tiles and the system go to programs after an end-of-options marker
// ("--"). For programs that do not take one, a path that starts with "-" is given
// as "./-…", the same file to them but never an option. Other paths pass unchanged.
inline const QString kEndOfOptions = QStringLiteral("--");
QString pathOperand(const QString &path);

} // namespace orvane
