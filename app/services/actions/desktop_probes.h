#pragma once
// What the store reads from the desktop at start-up and in its two-second poll.
// Probes never throw: a value that cannot be read is none (or "").
#include <QString>
#include <QStringList>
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
    // Whether this desktop tells which application is in front at all: where it does
    // not, decks cannot follow it (and the desktop says so).
    virtual bool canTellFrontApp() const { return true; }
    // The names a deck's target application may give the application `front`
    // (frontmostApp's answer): `front` itself first.
    virtual QStringList namesOfApp(const QString &front) { return {front}; }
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
