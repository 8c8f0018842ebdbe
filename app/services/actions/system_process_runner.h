#pragma once
// The real process runner: QProcess awaited through QCoro.
#include "services/actions/process_runner.h"

namespace orvane {

class SystemProcessRunner : public ProcessRunner {
public:
    QCoro::Task<ProcessResult> run(QString program, QStringList args, RunOptions options = {}) override;
    QCoro::Task<LongRunStart> startLong(QString program, QStringList args) override;
    bool has(const QString &program) const override;
};

} // namespace orvane
