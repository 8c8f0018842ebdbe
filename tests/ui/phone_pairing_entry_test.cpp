// The phone's pairing entry against a real phone store and a desktop on loopback:
// typing, the keyboard, the code's submission and its messages, QR texts, the
// manual address and the status line.
#include "phone_entry_fixture.h"
#include "ui/phone/pairing/manual_address.h"
#include "ui/phone/pairing/pairing_link.h"
#include "ui/common/theme.h"

#include <QTcpServer>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;
using orvane::ui::PhonePairingEntry;

namespace {

const QString kNoHost = "No computer discovered yet. Please enter the computer IP address manually.";
const QColor kCoral = QColor::fromRgba(ui::brand::coral);

} // namespace

TEST(PhonePairingEntry, TypingWithoutAnyDesktop)
{
    // Each step: a digit, "<" for backspace, or "k:" + a key typed on a keyboard.
    struct Case {
        const char *name;
        QStringList steps;
        QString code;
        int toasts;
    };
    const Case cases[] = {
        {"backspace on an empty code does nothing", {"<"}, "", 0},
        {"digits and backspace", {"1", "2", "<", "3"}, "13", 0},
        {"only single ASCII digits count", {"1", "a", "12", "\u0663", "2"}, "12", 0},
        {"keyboard digits and backspace", {"k:4", "k:5", "k:<", "k:x", "k:6"}, "46", 0},
        {"six digits with no host: the message, and the code is cleared", {"1", "2", "3", "4", "5", "6"}, "", 1},
        {"typing goes on after the message", {"1", "2", "3", "4", "5", "6", "7"}, "7", 1},
    };
    PhoneEntryFixture f;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PhonePairingEntry &entry = f.entry;
        f.toasts.clear();
        entry.showCodeEntry();
        for (const QString &step : c.steps) {
            if (step == "<")
                entry._backspace();
            else if (step == "k:<")
                EXPECT_TRUE(entry.keyPressed(Qt::Key_Backspace, ""));
            else if (step.startsWith("k:"))
                entry.keyPressed(Qt::Key_unknown, step.mid(2));
            else
                entry._typeDigit(step);
        }
        EXPECT_EQ(entry.code(), c.code);
        EXPECT_FALSE(entry.connecting());
        ASSERT_EQ(f.toasts.size(), c.toasts);
        for (const EntryToast &t : f.toasts) {
            EXPECT_EQ(t.text, kNoHost);
            EXPECT_EQ(t.background, kCoral);
            EXPECT_EQ(t.glyph, "warning");
        }
    }
    EXPECT_EQ(f.pairedCount, 0);
    EXPECT_TRUE(f.desktop->devices.isEmpty());
}

TEST(PhonePairingEntry, SixthDigitPairsWithTheDiscoveredDesktopAtOnce)
{
    PhoneEntryFixture f;
    f.discoverDesktop();
    f.entry.showCodeEntry();
    EXPECT_EQ(f.entry.statusKind(), PhonePairingEntry::StatusKind::Discovered);
    EXPECT_EQ(f.entry.statusText(), "Enter code shown on Desk");
    const QString code = f.desktopCode();
    f.type(code.left(5));
    EXPECT_FALSE(f.entry.connecting());
    f.type(code.right(1));
    EXPECT_TRUE(f.entry.connecting()) << "no confirm key: the sixth digit sends";
    // Input is locked while the code is out.
    f.entry._typeDigit("7");
    f.entry._backspace();
    EXPECT_EQ(f.entry.code(), code);
    EXPECT_FALSE(f.entry.keyPressed(Qt::Key_unknown, "x"));

    ASSERT_TRUE(f.settled());
    EXPECT_EQ(f.pairedCount, 1);
    EXPECT_TRUE(f.toasts.isEmpty());
    EXPECT_EQ(f.phone->connectionStatus, ConnectionStatus::connected);
    ASSERT_EQ(f.desktop->devices.size(), 1);
    f.entry._typeDigit("7");
    EXPECT_EQ(f.entry.code(), code) << "a seventh digit is ignored";
}

TEST(PhonePairingEntry, RefusedCodeShowsTheDesktopsTextAndClearsTheCode)
{
    PhoneEntryFixture f;
    f.discoverDesktop();
    f.entry.showCodeEntry();
    f.type(wrongCodeFor(f.desktopCode()));
    ASSERT_TRUE(f.settled());
    ASSERT_EQ(f.toasts.size(), 1);
    EXPECT_EQ(f.toasts[0].text, "Code didn\u2019t match.");
    EXPECT_EQ(f.toasts[0].background, kCoral);
    EXPECT_EQ(f.toasts[0].glyph, "close");
    EXPECT_EQ(f.entry.code(), "");
    EXPECT_EQ(f.entry.face(), PhonePairingEntry::Face::CodeEntry);
    EXPECT_EQ(f.pairedCount, 0);
}

TEST(PhonePairingEntry, QrLinkWithAWrongCodeKeepsItsHostAndPort)
{
    PhoneEntryFixture f;
    f.entry.showCodeEntry();
    f.entry._startScanner();
    EXPECT_EQ(f.entry.face(), PhonePairingEntry::Face::Scanner);
    const QString link = QString("orvane://pair?host=127.0.0.1&port=%1&code=%2")
                             .arg(f.desktop->serverPort)
                             .arg(wrongCodeFor(f.desktopCode()));
    // A burst of detections of one code submits once.
    f.entry._onQRCodeScanned(link);
    f.entry._onQRCodeScanned(link);
    EXPECT_TRUE(f.entry.scanned());
    EXPECT_FALSE(f.entry.scanning());
    ASSERT_TRUE(f.settled());
    f.entry._onQRCodeScanned(link);
    spin(std::chrono::milliseconds(200));
    ASSERT_EQ(f.toasts.size(), 1);
    EXPECT_EQ(f.toasts[0].text, "Code didn\u2019t match.");
    EXPECT_EQ(f.entry.code(), "");
    EXPECT_EQ(f.entry.face(), PhonePairingEntry::Face::CodeEntry);
    EXPECT_EQ(f.entry.manualHost(), "127.0.0.1");
    EXPECT_EQ(f.entry.port(), f.desktop->serverPort);
    // The port the link named shows with the address.
    const QString where = "127.0.0.1:" + QString::number(f.desktop->serverPort);
    EXPECT_EQ(f.entry.statusText(), "Connecting manually to " + where);
    EXPECT_EQ(f.entry.addressButtonText(), "Change IP: " + where);

    // Starting the scanner again takes the next code; this one pairs.
    f.entry._startScanner();
    EXPECT_FALSE(f.entry.scanned());
    f.entry._onQRCodeScanned(
        QString("orvane://pair?host=127.0.0.1&port=%1&code=%2").arg(f.desktop->serverPort).arg(f.desktopCode()));
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(f.pairedCount, 1);
    EXPECT_EQ(f.desktop->devices.size(), 1);
}

TEST(PhonePairingEntry, QrLinkPorts)
{
    // Links to a closed port: the refusal names the port the attempt used.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const int port = closed.serverPort();
    closed.close();
    PhoneEntryFixture f;
    f.entry.showCodeEntry();
    struct Case {
        const char *name;
        QString link;
        int port;
    };
    const Case cases[] = {
        {"the link's port", QString("orvane://pair?host=127.0.0.1&port=%1&code=123456").arg(port), port},
        {"no port: the one from before", "orvane://pair?host=127.0.0.1&code=123456", port},
        {"a port that is not a number", "orvane://pair?host=127.0.0.1&port=x1&code=123456", 53117},
        {"a negative port", "orvane://pair?host=127.0.0.1&port=-4&code=123456", 53117},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        f.toasts.clear();
        f.entry._startScanner();
        f.entry._onQRCodeScanned(c.link);
        EXPECT_EQ(f.entry.port(), c.port);
        ASSERT_TRUE(f.settled());
        ASSERT_EQ(f.toasts.size(), 1);
        if (c.port == port) {
            EXPECT_EQ(f.toasts[0].text, QString("Couldn\u2019t reach the computer at 127.0.0.1:%1").arg(port));
        }
    }
}

TEST(PhonePairingEntry, QrTextsThatAreNotTakenKeepTheScannerRunning)
{
    PhoneEntryFixture f;
    f.discoverDesktop();
    f.entry.showCodeEntry();
    f.entry._startScanner();
    for (const QString text :
         {"12345", "12a456", "1234567", "orvane://pair?code=123456", "orvane://pair?host=127.0.0.1",
          "orvane://other?host=127.0.0.1&code=123456", "https://pair?host=127.0.0.1&code=123456", ""}) {
        SCOPED_TRACE(text.toStdString());
        f.entry._onQRCodeScanned(text);
        EXPECT_TRUE(f.entry.scanning());
        EXPECT_FALSE(f.entry.scanned());
        EXPECT_FALSE(f.entry.connecting());
    }
    EXPECT_TRUE(f.toasts.isEmpty());

    // Six digits alone are a code for the discovered desktop.
    f.entry._onQRCodeScanned(f.desktopCode());
    EXPECT_FALSE(f.entry.scanning());
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(f.pairedCount, 1);
    EXPECT_FALSE(f.entry.hasManualHost());
}

TEST(PhonePairingEntry, ManualAddressAndTheStatusLine)
{
    PhoneEntryFixture f;
    using Kind = PhonePairingEntry::StatusKind;
    struct Case {
        const char *name;
        bool discovered;
        QString typed;
        Kind kind;
        QString status;
        QString button;
    };
    const Case cases[] = {
        {"nothing heard", false, "", Kind::Searching, "Searching for a computer on Wi-Fi...", "Connect via IP Address"},
        {"typed, blanks dropped", false, "  127.0.0.9 ", Kind::Manual, "Connecting manually to 127.0.0.9",
         "Change IP: 127.0.0.9"},
        {"empty removes it", false, "   ", Kind::Searching, "Searching for a computer on Wi-Fi...",
         "Connect via IP Address"},
        {"typed wins over the discovered", true, "127.0.0.9", Kind::Manual, "Connecting manually to 127.0.0.9",
         "Change IP: 127.0.0.9"},
        {"empty again: the discovered desktop", true, "", Kind::Discovered, "Enter code shown on Desk",
         "Connect via IP Address"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.discovered && !f.phone->foundMac)
            f.discoverDesktop();
        EXPECT_EQ(f.entry.setManualAddress(c.typed), "");
        EXPECT_EQ(f.entry.statusKind(), c.kind);
        EXPECT_EQ(f.entry.statusText(), c.status);
        EXPECT_EQ(f.entry.addressButtonText(), c.button);
        EXPECT_EQ(f.entry.port(), 53117) << "the dialog never changes the port";
    }
}

// A typed address: a host, host:port or an IPv6 address (bracketed before a port);
// the port is the usual one unless given. What cannot be used says which part is wrong.
TEST(ManualAddress, ReadsHostsPortsAndIpv6AndSaysWhatIsWrong)
{
    using ui::ManualAddress;
    struct Case {
        const char *typed;
        std::optional<ManualAddress> address;
        const char *error;
    };
    const Case cases[] = {
        {"", std::nullopt, ""},
        {"   ", std::nullopt, ""},
        {"127.0.0.1", ManualAddress{"127.0.0.1", 53117}, ""},
        {" 127.0.0.1:54600 ", ManualAddress{"127.0.0.1", 54600}, ""},
        {"desk.local", ManualAddress{"desk.local", 53117}, ""},
        {"desk-2.lan:6000", ManualAddress{"desk-2.lan", 6000}, ""},
        {"[::1]:54600", ManualAddress{"[::1]", 54600}, ""},
        {"[fe80::1]", ManualAddress{"[fe80::1]", 53117}, ""},
        {"fe80::1", ManualAddress{"[fe80::1]", 53117}, ""},
        {"127.0.0.1:54600:53117", std::nullopt, "Type one port after the address, as in 127.0.0.1:54600."},
        {"fe80::1::2:80", std::nullopt, "Put an IPv6 address in brackets before its port: [fe80::1]:53117"},
        {"127.0.0.1:", std::nullopt, "Type the port after the “:”, or leave both out."},
        {"127.0.0.1:0", std::nullopt, "The port “0” is not a number from 1 to 65535."},
        {"127.0.0.1:70000", std::nullopt, "The port “70000” is not a number from 1 to 65535."},
        {"127.0.0.1:53a", std::nullopt, "The port “53a” is not a number from 1 to 65535."},
        {":54600", std::nullopt, "Type the address before the “:”."},
        {"192.168.1", std::nullopt, "“192.168.1” is not an IP address or host name."},
        {"my desk", std::nullopt, "“my desk” is not an IP address or host name."},
        {"-desk", std::nullopt, "“-desk” is not an IP address or host name."},
        {"[::1", std::nullopt, "Close the IPv6 address with “]”."},
        {"[127.0.0.1]:80", std::nullopt, "“127.0.0.1” is not an IPv6 address."},
        {"[::1]54600", std::nullopt, "Only “:” and a port may follow “]”."},
        {"[::1]:99999", std::nullopt, "The port “99999” is not a number from 1 to 65535."},
    };
    for (const Case &c : cases) {
        const ui::ManualAddressReading reading = ui::readManualAddress(QString::fromUtf8(c.typed));
        EXPECT_EQ(reading.address, c.address) << c.typed;
        EXPECT_EQ(reading.error, QString::fromUtf8(c.error)) << c.typed;
    }
    EXPECT_EQ(ui::manualAddressText({"127.0.0.1", 53117}), "127.0.0.1");
    EXPECT_EQ(ui::manualAddressText({"[::1]", 54600}), "[::1]:54600");
}

// An address with its port pairs with a desktop on that port; a wrong text changes
// nothing and says why.
TEST(PhonePairingEntry, ATypedAddressWithItsPortPairs)
{
    PhoneEntryFixture f;
    const QString port = QString::number(f.desktop->serverPort);
    ASSERT_NE(f.desktop->serverPort, 53117);
    EXPECT_EQ(f.entry.setManualAddress("127.0.0.1:" + port + ":53117"),
              "Type one port after the address, as in 127.0.0.1:" + port + ".");
    EXPECT_FALSE(f.entry.hasManualHost());
    EXPECT_EQ(f.entry.setManualAddress("127.0.0.1:" + port), "");
    EXPECT_EQ(f.entry.statusText(), "Connecting manually to 127.0.0.1:" + port);
    EXPECT_EQ(f.entry.addressButtonText(), "Change IP: 127.0.0.1:" + port);
    EXPECT_EQ(f.entry.manualAddress(), "127.0.0.1:" + port);
    f.entry.showCodeEntry();
    f.type(f.desktopCode());
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(f.pairedCount, 1) << (f.toasts.isEmpty() ? std::string() : f.toasts.last().text.toStdString());
    EXPECT_EQ(f.phone->connectionStatus, ConnectionStatus::connected);
}

TEST(PhonePairingEntry, FacesAndWakingTheDesktop)
{
    PhoneEntryFixture f;
    EXPECT_EQ(f.entry.face(), PhonePairingEntry::Face::Introduction);
    EXPECT_FALSE(f.entry.canWakeMac()) << "a phone that never paired has no address to wake";
    f.entry.showCodeEntry();
    f.entry._typeDigit("4");
    EXPECT_EQ(f.entry.codeAccessibleName(), "Code, 1 of 6 digits: 4");
    f.entry.showIntroduction();
    EXPECT_EQ(f.entry.face(), PhonePairingEntry::Face::Introduction);
    EXPECT_EQ(f.entry.code(), "") << "back clears the code";
    EXPECT_FALSE(f.entry.keyPressed(Qt::Key_unknown, "5")) << "no typing on the introduction";

    f.phone->macAddress = "AA:BB:CC:DD:EE:FF";
    f.phone->macName = "Desk";
    f.phone->desktopOs = "linux";
    f.phone->announce();
    EXPECT_TRUE(f.entry.canWakeMac());
    EXPECT_EQ(f.entry.wakeButtonText(), "Wake Desk");
    EXPECT_EQ(f.entry.pairButtonText(), "Pair with computer");
    f.entry.wakeMac();
    ASSERT_EQ(f.toasts.size(), 1);
    EXPECT_EQ(f.toasts[0].text, "Sent Magic Packet to wake Desk!");
    EXPECT_EQ(f.toasts[0].background, QColor::fromRgba(ui::brand::amber));
    EXPECT_EQ(f.toasts[0].glyph, "bolt");

    f.phone->desktopOs = "mac";
    f.phone->announce();
    EXPECT_EQ(f.entry.wakeButtonText(), "Wake Mac");
    EXPECT_EQ(f.entry.pairButtonText(), "Pair with Mac");
    EXPECT_EQ(f.entry.steps(),
              QStringList({"Open Orvane on your Mac", "Both devices on the same Wi-Fi", "Tap Pair with Mac below"}));
}

// "Wake" is offered only while the paired desktop does not answer: not while linked,
// not while discovery hears it, again once it has gone quiet.
TEST(PhonePairingEntry, WakeIsOfferedOnlyWhileTheDesktopIsAway)
{
    PhoneEntryFixture f;
    f.discoverDesktop();
    f.entry.showCodeEntry();
    f.type(f.desktopCode());
    ASSERT_TRUE(f.settled());
    ASSERT_EQ(f.pairedCount, 1);
    f.phone->macAddress = "AA:BB:CC:DD:EE:FF";
    f.phone->announce();
    EXPECT_FALSE(f.entry.canWakeMac()) << "linked";

    test::waitFor(f.phone->disconnectPhone());
    EXPECT_TRUE(f.entry.canWakeMac()) << "away";
    f.discoverDesktop();
    EXPECT_FALSE(f.entry.canWakeMac()) << "heard a moment ago";
    EXPECT_TRUE(waitUntil([&] { return f.entry.canWakeMac(); }, std::chrono::seconds(15))) << "quiet again";
}

// A pairing view opened from the deck starts on the keypad; giving up there goes back
// to the deck while the older pairing is held, and to the introduction without one.
TEST(PhonePairingEntry, BackLeavesForTheDeckWhileAPairingIsHeld)
{
    PhoneEntryFixture f;
    int closed = 0;
    QObject::connect(&f.entry, &PhonePairingEntry::closed, [&] { ++closed; });
    f.entry.back();
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(f.entry.face(), PhonePairingEntry::Face::Introduction);

    f.discoverDesktop();
    f.entry.showCodeEntry();
    f.type(f.desktopCode());
    ASSERT_TRUE(f.settled());
    ASSERT_TRUE(f.phone->canResume());

    PhonePairingEntry again;
    QObject::connect(&again, &PhonePairingEntry::closed, [&] { ++closed; });
    again.setBridge(f.bridge.get());
    again.setKeypadFirst(true);
    EXPECT_EQ(again.face(), PhonePairingEntry::Face::CodeEntry);
    again._typeDigit("1");
    again.back();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(again.code(), "");

    // The desktop ended the pairing: the keypad says so.
    f.desktop->forgetDevice(f.desktop->devices[0].id);
    ASSERT_TRUE(waitUntil([&] { return !f.phone->canResume(); }));
    EXPECT_EQ(again.statusKind(), PhonePairingEntry::StatusKind::Notice);
    EXPECT_EQ(again.statusText(), "Pairing expired. Enter a new code.");
    again.back();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(again.face(), PhonePairingEntry::Face::Introduction);
}

// A certificate fingerprint as a pairing link carries it, in either case.
#define F64 "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff"
#define F64U "00112233445566778899AABBCCDDEEFF00112233445566778899AABBCCDDEEFF"

TEST(ScannedPairing, ReadsLinksAndBareCodes)
{
    const QByteArray kF64 = QByteArray::fromHex(F64);
    using ui::ScannedCode;
    using ui::ScannedPairingLink;
    struct Case {
        const char *text;
        ui::ScannedPairing expected;
    };
    const Case cases[] = {
        {"orvane://pair?host=127.0.0.7&port=6000&code=123456", ScannedPairingLink{"127.0.0.7", 6000, "123456"}},
        {"orvane://pair?code=654321&host=h.local", ScannedPairingLink{"h.local", std::nullopt, "654321"}},
        {"orvane://pair?host=127.0.0.7&port=&code=123456", ScannedPairingLink{"127.0.0.7", 53117, "123456"}},
        {"orvane://pair?host=127.0.0.7&port=70000&code=123456", ScannedPairingLink{"127.0.0.7", 53117, "123456"}},
        {"orvane://pair?host=127.0.0.7&port=6.5&code=123456", ScannedPairingLink{"127.0.0.7", 53117, "123456"}},
        {"ORVANE://PAIR?host=127.0.0.7&code=123456", ScannedPairingLink{"127.0.0.7", std::nullopt, "123456"}},
        {"orvane://pair?host=127.0.0.7&code=123456&fp=" F64,
         ScannedPairingLink{"127.0.0.7", std::nullopt, "123456", kF64}},
        {"orvane://pair?fp=" F64U "&host=127.0.0.7&code=123456",
         ScannedPairingLink{"127.0.0.7", std::nullopt, "123456", kF64}},
        {"orvane://pair?host=127.0.0.7&code=123456&fp=", std::monostate{}},
        {"orvane://pair?host=127.0.0.7&code=123456&fp=abc", std::monostate{}},
        {"orvane://pair?host=127.0.0.7&code=123456&fp=" F64 "0", std::monostate{}},
        {"orvane://pair?host=&code=123456", std::monostate{}},
        {"orvane://pair?host=127.0.0.7", std::monostate{}},
        {"orvane://paired?host=127.0.0.7&code=123456", std::monostate{}},
        {"123456", ScannedCode{"123456"}},
        {"012345", ScannedCode{"012345"}},
        {"12345", std::monostate{}},
        {"12345a", std::monostate{}},
        {" 123456", std::monostate{}},
        {"\uFF11\uFF12\uFF13\uFF14\uFF15\uFF16", std::monostate{}},
        {"hello", std::monostate{}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(ui::readScannedPairing(QString::fromUtf8(c.text)) == c.expected);
    }
}
