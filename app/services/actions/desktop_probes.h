#pragma once
// What the store reads from the desktop at start-up and in its two-second poll.
// Probes never throw: a value that cannot be read is none (or "").
#include <QString>
#include <QCoro/QCoroTask>
#include <optional>

namespace orvane {

class DesktopProbes {
public:
    virtual ~DesktopProbes() = default;

    // The hardware (MAC) address; none when it cannot be read.
    virtual QCoro::Task<std::optional<QString>> hardwareAddress() = 0;
    // The frontmost application's name, "" when unknown.
    virtual QCoro::Task<QString> frontmostApp() = 0;
    // Battery charge as digits + "%", none when unknown.
    virtual QCoro::Task<std::optional<QString>> batteryText() = 0;
    // CPU load as a whole number + "%", none when unknown.
    virtual QCoro::Task<std::optional<QString>> cpuLoadText() = 0;
    // Whether the microphone is muted, none when it cannot be read.
    virtual QCoro::Task<std::optional<bool>> microphoneMuted() = 0;
    // The IPv4 address phones reach this desktop at (Wi-Fi or LAN), none when there is none.
    virtual std::optional<QString> ipv4Address() = 0;
};

} // namespace orvane
