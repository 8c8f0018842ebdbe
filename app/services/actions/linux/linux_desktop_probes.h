#pragma once
// The desktop's probes on Linux: the kernel's /proc and /sys files for the network,
// battery and CPU, pactl for the microphone, xdotool for the frontmost window.
#include "services/actions/desktop_probes.h"
#include "services/actions/desktop_programs.h"
#include "services/actions/tool_output.h"

namespace orvane {

// Where the kernel's files are read from (tests point these at a prepared folder).
struct LinuxSystemFiles {
    QString procDir = QStringLiteral("/proc");
    QString sysDir = QStringLiteral("/sys");
};

class LinuxDesktopProbes : public DesktopProbes {
public:
    LinuxDesktopProbes(DesktopPrograms programs, LinuxSystemFiles files = {});

    QCoro::Task<std::optional<QString>> hardwareAddress() override;
    QCoro::Task<QString> frontmostApp() override;
    QCoro::Task<std::optional<QString>> batteryText() override;
    QCoro::Task<std::optional<QString>> cpuLoadText() override;
    QCoro::Task<std::optional<bool>> microphoneMuted() override;
    std::optional<QString> ipv4Address() override;

private:
    std::optional<QString> defaultInterface() const;
    QString readFile(const QString &path) const;

    DesktopPrograms m_programs;
    LinuxSystemFiles m_files;
    CpuTimes m_lastCpu; // zero until the first reading: the first load is the average since boot
};

} // namespace orvane
