#pragma once
// What the phone makes of an address typed in "Connect via IP Address": a host, a
// host and its port ("192.168.1.15:54600"), or an IPv6 address, bracketed when a port
// follows ("[fe80::1]:54600"); the port is the link's usual one when none is given.
// A text that is none of these says which part is wrong.
#include <QString>
#include <optional>

namespace orvane::ui {

struct ManualAddress {
    QString host; // IPv6 in brackets, so "ws://" + host + ":" + port is a URL
    int port = 0;
    bool operator==(const ManualAddress &) const = default;
};

struct ManualAddressReading {
    std::optional<ManualAddress> address; // none for an empty text, and on an error
    QString error;                        // "" unless the text cannot be used
    bool operator==(const ManualAddressReading &) const = default;
};

ManualAddressReading readManualAddress(const QString &text);

// How the status line and the button show it: "host", or "host:port" off the usual port.
QString manualAddressText(const ManualAddress &address);

} // namespace orvane::ui
