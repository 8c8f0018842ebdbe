#pragma once
// The desktop's probes on macOS: ifconfig, System Events, pmset, ps, the input
// volume, and en0's address.
#include "services/actions/desktop_probes.h"
#include "services/actions/desktop_programs.h"

namespace orvane {

class MacDesktopProbes : public DesktopProbes {
public:
    // `processors` shares the summed CPU percentages of all processes; 0 asks the system.
    MacDesktopProbes(DesktopPrograms programs, int processors = 0);

    QCoro::Task<std::optional<QString>> hardwareAddress() override;
    QCoro::Task<QString> frontmostApp() override;
    QCoro::Task<std::optional<QString>> batteryText() override;
    QCoro::Task<std::optional<QString>> cpuLoadText() override;
    QCoro::Task<std::optional<bool>> microphoneMuted() override;
    std::optional<QString> ipv4Address() override;

private:
    DesktopPrograms m_programs;
    int m_processors;
};

} // namespace orvane
