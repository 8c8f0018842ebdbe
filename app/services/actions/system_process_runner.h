#pragma once
// The real process runner: QProcess awaited through QCoro.
#include "services/actions/process_runner.h"

#include <chrono>

namespace orvane {

class SystemProcessRunner : public ProcessRunner {
public:
    // How long an interrupted long-running process may take to end before it is killed.
    static constexpr std::chrono::milliseconds kInterruptGrace{10000};

    explicit SystemProcessRunner(std::chrono::milliseconds interruptGrace = kInterruptGrace)
        : m_interruptGrace(interruptGrace)
    {}

    QCoro::Task<ProcessResult> run(QString program, QStringList args, RunOptions options = {}) override;
    QCoro::Task<LongRunStart> startLong(QString program, QStringList args) override;
    bool has(const QString &program) const override;

private:
    std::chrono::milliseconds m_interruptGrace;
};

} // namespace orvane
