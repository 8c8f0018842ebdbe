#pragma once
// The phone's pairing entry over a real phone store, with a desktop store behind
// its link server on loopback to pair with; what the entry tells the shell is
// recorded.
#include "../store/store_fixture.h"
#include "ui/phone/pairing/phone_pairing_entry.h"
#include "ui/bridge/store_bridge.h"

#include <QColor>
#include <QStringList>

namespace orvane::test {

struct EntryToast {
    QString text;
    QColor background;
    QString glyph;
};

class PhoneEntryFixture {
public:
    PhoneEntryFixture()
    {
        desktop = desktopSide.makeStore(true, true, "desk");
        phone = phoneSide.makeStore(false, true);
        bridge = std::make_unique<ui::StoreBridge>(phone.get());
        entry.setBridge(bridge.get());
        QObject::connect(&entry, &ui::PhonePairingEntry::toastRequested,
                         [this](const QString &text, const QColor &background, const QString &glyph) {
                             toasts.append({text, background, glyph});
                         });
        QObject::connect(&entry, &ui::PhonePairingEntry::paired, [this] { ++pairedCount; });
    }

    // The desktop heard by discovery, as its datagram would report it.
    void discoverDesktop(const QString &name = "Desk") { phone->onFound({name, "127.0.0.1", desktop->serverPort}); }
    QString desktopCode() { return desktop->generatePairingCode().code; }
    // Waits until the attempt under way has ended.
    bool settled()
    {
        return waitUntil([&] { return !entry.connecting(); });
    }
    void type(const QString &digits)
    {
        for (const QChar d : digits)
            entry._typeDigit(QString(d));
    }

    StoreFixture desktopSide, phoneSide;
    std::unique_ptr<AppStore> desktop, phone;
    std::unique_ptr<ui::StoreBridge> bridge;
    ui::PhonePairingEntry entry;
    QList<EntryToast> toasts;
    int pairedCount = 0;
};

inline QString wrongCodeFor(const QString &code) { return code == "111111" ? "222222" : "111111"; }

} // namespace orvane::test
