#pragma once
// The desktop's probes on Linux: the kernel's /proc and /sys files for the network,
// battery and CPU, pactl for the microphone; the frontmost window from xdotool on X11,
// from the host's client of the compositor on Wayland (not on GNOME, which tells no
// ordinary program). Its class or app id is matched with the installed applications.
#include "services/actions/desktop_probes.h"
#include "models/desktop_session.h"
#include "services/actions/desktop_programs.h"
#include "services/actions/linux/desktop_session_client.h"
#include "services/actions/tool_output.h"

#include <functional>

namespace orvane {

// Where the kernel's files are read from (tests point these at a prepared folder).
struct LinuxSystemFiles {
    QString procDir = QStringLiteral("/proc");
    QString sysDir = QStringLiteral("/sys");
};

class LinuxDesktopProbes : public DesktopProbes {
public:
    // The installed applications' .desktop files (the application scan's).
    using DesktopFiles = std::function<QStringList()>;

    LinuxDesktopProbes(DesktopPrograms programs, LinuxSystemFiles files = {}, DesktopKind kind = DesktopKind::x11,
                       DesktopSessionClient session = {}, DesktopFiles desktopFiles = {});

    QCoro::Task<std::optional<QString>> hardwareAddress() override;
    QCoro::Task<QString> frontmostApp() override;
    // X11 always; wlroots compositors and KDE while the host can read it (some compositors
    // have no toplevel list, KWin may refuse the script); GNOME never.
    bool canTellFrontApp() const override
    {
        return m_kind == DesktopKind::x11 || (m_kind != DesktopKind::gnome && !m_frontUntold);
    }
    QStringList namesOfApp(const QString &front) override;
    QCoro::Task<std::optional<QString>> batteryText() override;
    QCoro::Task<std::optional<QString>> cpuLoadText() override;
    QCoro::Task<std::optional<bool>> microphoneMuted() override;
    std::optional<QString> ipv4Address() override;

private:
    std::optional<QString> defaultInterface() const;
    QString readFile(const QString &path) const;

    DesktopPrograms m_programs;
    LinuxSystemFiles m_files;
    DesktopKind m_kind;
    DesktopSessionClient m_session;
    DesktopFiles m_desktopFiles;
    bool m_frontUntold = false; // the host said this compositor does not tell
    CpuTimes m_lastCpu;         // zero until the first reading: the first load is the average since boot
};

} // namespace orvane
