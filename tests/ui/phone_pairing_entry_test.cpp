// The phone's pairing entry against a real phone store and a desktop on loopback:
// typing, the keyboard, the code's submission and its messages, QR texts, the
// manual address and the status line.
#include "phone_entry_fixture.h"
#include "ui/phone/pairing/pairing_link.h"
#include "ui/common/theme.h"

#include <QTcpServer>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;
using orvane::ui::PhonePairingEntry;

namespace {

const QString kNoHost = "No Mac discovered yet. Please enter the Mac IP address manually.";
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
    EXPECT_EQ(f.entry.statusText(), "Connecting manually to 127.0.0.1");
    EXPECT_EQ(f.entry.addressButtonText(), "Change IP: 127.0.0.1");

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
            EXPECT_EQ(f.toasts[0].text, QString("Couldn\u2019t reach the Mac at 127.0.0.1:%1").arg(port));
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
        {"nothing heard", false, "", Kind::Searching, "Searching for Mac on Wi-Fi...", "Connect via IP Address"},
        {"typed, blanks dropped", false, "  127.0.0.9 ", Kind::Manual, "Connecting manually to 127.0.0.9",
         "Change IP: 127.0.0.9"},
        {"empty removes it", false, "   ", Kind::Searching, "Searching for Mac on Wi-Fi...", "Connect via IP Address"},
        {"typed wins over the discovered", true, "127.0.0.9", Kind::Manual, "Connecting manually to 127.0.0.9",
         "Change IP: 127.0.0.9"},
        {"empty again: the discovered desktop", true, "", Kind::Discovered, "Enter code shown on Desk",
         "Connect via IP Address"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.discovered && !f.phone->foundMac)
            f.discoverDesktop();
        f.entry.setManualAddress(c.typed);
        EXPECT_EQ(f.entry.statusKind(), c.kind);
        EXPECT_EQ(f.entry.statusText(), c.status);
        EXPECT_EQ(f.entry.addressButtonText(), c.button);
        EXPECT_EQ(f.entry.port(), 53117) << "the dialog never changes the port";
    }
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
    f.phone->announce();
    EXPECT_TRUE(f.entry.canWakeMac());
    f.entry.wakeMac();
    ASSERT_EQ(f.toasts.size(), 1);
    EXPECT_EQ(f.toasts[0].text, "Sent Magic Packet to wake Mac!");
    EXPECT_EQ(f.toasts[0].background, QColor::fromRgba(ui::brand::amber));
    EXPECT_EQ(f.toasts[0].glyph, "bolt");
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
