// The two real programs as two people meet them: `orvane --headless --pair` on the
// desktop and `orvane --phone` in its window. The phone's controls are found as a
// screen reader finds them and pressed with the real pointer: the onboarding, "Pair
// with computer", the code on the keypad, a tile of the deck that appears, then the
// desktop's screen from the bottom sheet; the desktop going away and coming back,
// "Disconnect" and "Reconnect", the phone's name, and "Forget".
#include "orvane_process.h"
#include "phone_program.h"
#include "services/protocol.h"
#include "support/accessibility_bus.h"
#include "support/fake_mac.h"
#include "support/private_xvfb.h"
#include "support/test_support.h"
#include "support/window_manager.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace orvane::test;
using namespace std::chrono_literals;

namespace {

QString screenshotPath(const char *name)
{
    const QString dir = QFileInfo(QStringLiteral(ORVANE_EXE)).absoluteDir().filePath("screenshots");
    QDir().mkpath(dir);
    return dir + "/" + name + ".png";
}

void xdotool(const QStringList &arguments) { QProcess::execute("xdotool", arguments); }

// What xdotool prints for the arguments.
QString xdotoolOutput(const QStringList &arguments)
{
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start("xdotool", arguments);
    run.waitForFinished(5000);
    return QString::fromUtf8(run.readAll()).trimmed();
}

} // namespace

TEST(PhoneApp, PairsWithTheKeypadAndRunsATileOfTheDesktop)
{
    PrivateXvfb display; // the pointer is ours alone
    ASSERT_TRUE(display.isRunning());
    AccessibilityBus bus;
    ASSERT_TRUE(bus.isRunning()) << "dbus and at-spi2-core are installed by scripts/install-deps";
    const QString discoveryPort = QString::number(freeUdpPort());

    OrvaneProcess desktop;
    desktop.writeDocument(kOneTileDocument);
    desktop.environment.insert("ORVANE_DISCOVERY_PORT", discoveryPort);
    ASSERT_TRUE(desktop.start({"--headless", "--pair"})) << desktop.errors().toStdString();
    const QString code = desktop.nextPairingCode();
    ASSERT_EQ(code.size(), 6);

    QProcessEnvironment env = bus.environment();
    env.insert("ORVANE_DISCOVERY_PORT", discoveryPort);
    PhoneProgram phone(env);
    ASSERT_TRUE(phone.started());

    Controls ui(bus, phone);
    auto press = [&](const QString &role, const QString &name) { return ui.press(role, name); };
    auto shown = [&] { return ui.shown(); };

    // A first start: the three slides.
    ASSERT_TRUE(press("push button", "Next")) << shown();
    ASSERT_TRUE(bus.find("orvane", "heading", "Powerful Automation"));
    ASSERT_TRUE(press("push button", "Next"));
    ASSERT_TRUE(press("push button", "Get Started"));

    ASSERT_TRUE(press("push button", "Pair with computer")) << shown();
    // Discovery found the desktop (its own port, so only this one).
    ASSERT_TRUE(bus.find("orvane", "label", "Enter code shown on Desk", 20000)) << phone.output().toStdString();
    for (const QChar digit : code)
        ASSERT_TRUE(press("push button", QString(digit))) << "keypad key " << digit.toLatin1();

    // Paired: the desktop keeps the phone, and the phone shows the deck's tile.
    EXPECT_TRUE(waitUntil(
        [&] {
            const auto saved = desktop.savedDocument();
            return saved.contains("devices") && saved["devices"].size() == 1;
        },
        20s));
    // Paired by the typed code over TLS: the verification text first, then the deck.
    ASSERT_TRUE(press("push button", "They match")) << shown();
    ASSERT_TRUE(press("push button", "Wait")) << phone.output().toStdString();

    // The run is in the desktop's activity, and its message is the phone's toast.
    OrvaneProcess::Json entry;
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto saved = desktop.savedDocument();
            if (!saved.contains("activity") || saved["activity"].empty())
                return false;
            entry = saved["activity"][0];
            return true;
        },
        20s));
    EXPECT_EQ(entry["tileId"], "tile_wait");
    EXPECT_EQ(entry["status"], "success");
    const QString message = QString::fromStdString(entry["message"].get<std::string>());
    EXPECT_TRUE(bus.find("orvane", "alert", message, 5000) || bus.find("orvane", "label", message, 1000))
        << "toast " << message.toStdString();

    // The bottom sheet's "Screen Share": the desktop's screen, live, until "Back".
    ASSERT_TRUE(press("push button", "Connection: Connected")) << shown();
    ASSERT_TRUE(press("list item", "Screen Share, Request screen sharing from Desk")) << shown();
    ASSERT_TRUE(screenIsLive(bus, 20s)) << shown();
    ASSERT_TRUE(press("push button", "Back")) << shown();
    EXPECT_TRUE(bus.find("orvane", "push button", "Wait")) << shown();
}

// The desktop runs the Linux command set: nothing the phone shows calls it a Mac.
// Killed, it leaves the deck on the phone, dimmed, saying it is reconnecting; started
// again, the deck is live without a code. "Disconnect" keeps the pairing for
// "Reconnect"; a new name reaches the desktop; "Forget" asks, then shows the keypad.
TEST(PhoneApp, KeepsTheDeckThroughADroppedLinkAndDisconnectsForgetsAndRenames)
{
    PrivateXvfb display;
    ASSERT_TRUE(display.isRunning());
    AccessibilityBus bus;
    ASSERT_TRUE(bus.isRunning()) << "dbus and at-spi2-core are installed by scripts/install-deps";
    const QString discoveryPort = QString::number(freeUdpPort());

    OrvaneProcess desktop;
    desktop.writeDocument(kOneTileDocument);
    desktop.environment.insert("ORVANE_DISCOVERY_PORT", discoveryPort);
    desktop.environment.insert("ORVANE_TOOLS", "linux");
    ASSERT_TRUE(desktop.start({"--headless", "--pair"})) << desktop.errors().toStdString();
    const int port = desktop.port();
    const QString code = desktop.nextPairingCode();
    ASSERT_EQ(code.size(), 6);

    QProcessEnvironment env = bus.environment();
    env.insert("ORVANE_DISCOVERY_PORT", discoveryPort);
    PhoneProgram phone(env);
    ASSERT_TRUE(phone.started());

    Controls ui(bus, phone);
    auto press = [&](const QString &role, const QString &name, int limitMs = 15000) {
        return ui.press(role, name, limitMs);
    };
    auto shows = [&](const QString &role, const QString &name, int limitMs = 15000) {
        return ui.shows(role, name, limitMs);
    };
    auto shown = [&] { return ui.shown(); };
    // Every text and control the phone shows, as a screen reader reads them.
    auto saysMac = [&] {
        const QList<AccessibleNode> nodes = bus.nodes("orvane");
        return std::any_of(nodes.cbegin(), nodes.cend(),
                           [](const AccessibleNode &n) { return n.name.contains("Mac"); });
    };

    ASSERT_TRUE(press("push button", "Next")) << shown();
    EXPECT_FALSE(saysMac()) << shown();
    ASSERT_TRUE(press("push button", "Next"));
    ASSERT_TRUE(press("push button", "Get Started"));
    ASSERT_TRUE(shows("push button", "Pair with computer")) << shown();
    EXPECT_FALSE(saysMac()) << shown();
    ASSERT_TRUE(press("push button", "Pair with computer"));
    ASSERT_TRUE(shows("label", "Enter code shown on Desk", 20000)) << phone.output().toStdString();
    for (const QChar digit : code)
        ASSERT_TRUE(press("push button", QString(digit))) << "keypad key " << digit.toLatin1();
    ASSERT_TRUE(shows("push button", "Wait", 20000)) << shown();
    spin(500ms); // the cross fade ends
    EXPECT_FALSE(saysMac()) << shown();

    // The sheet, and its settings: the phone's name reaches the desktop.
    ASSERT_TRUE(press("push button", "Connection: Connected")) << shown();
    ASSERT_TRUE(shows("push button", "Disconnect"));
    EXPECT_FALSE(saysMac()) << shown();
    std::optional<AccessibleNode> settings;
    ASSERT_TRUE(waitUntil([&] {
        for (const AccessibleNode &node : bus.nodes("orvane"))
            if (node.role == "list item" && node.name.startsWith("Settings, "))
                settings = node;
        return settings.has_value();
    })) << shown();
    const QString ownName = settings->name.mid(QString("Settings, ").size());
    EXPECT_EQ(QString::fromStdString(desktop.savedDocument()["devices"][0].value("name", "")), ownName)
        << "the phone pairs under the device's own name";
    clickCentreOf(settings->box);
    const auto field = bus.find("orvane", "text", "Phone name");
    ASSERT_TRUE(field) << shown();
    clickCentreOf(field->box);
    xdotool({"key", "ctrl+a"});
    xdotool({"type", "Pocket"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(press("push button", "Done")) << shown();
    EXPECT_TRUE(waitUntil(
        [&] { return desktop.savedDocument()["devices"][0].value("name", "") == std::string("Pocket"); }, 15s))
        << desktop.savedDocument()["devices"].dump();
    xdotool({"key", "Escape"});
    ASSERT_TRUE(waitUntil([&] { return !bus.find("orvane", "push button", "Disconnect", 200); }, 10s));

    // The desktop is killed: the deck stays, dimmed, and says it is reconnecting.
    ASSERT_TRUE(desktop.kill());
    ASSERT_TRUE(shows("label", "Reconnecting\u2026", 20000)) << shown();
    EXPECT_TRUE(shows("push button", "Try now"));
    EXPECT_TRUE(shows("push button", "Wait, offline")) << shown();
    spin(1500ms);
    EXPECT_FALSE(bus.find("orvane", "heading", "Enter Code", 200)) << "no pairing screen: " << shown();
    EXPECT_FALSE(bus.find("orvane", "push button", "Pair with computer", 200)) << shown();
    EXPECT_FALSE(saysMac()) << shown();
    QProcess::execute("import", {"-window", "root", screenshotPath("e2e-phone-reconnecting")});

    // Started again: live without a code, and a tap runs.
    ASSERT_TRUE(desktop.start({"--headless", "--port", QString::number(port)})) << desktop.errors().toStdString();
    ASSERT_TRUE(shows("push button", "Wait", 40000)) << shown();
    EXPECT_FALSE(bus.find("orvane", "label", "Reconnecting\u2026", 200));
    ASSERT_TRUE(press("push button", "Wait"));
    EXPECT_TRUE(waitUntil(
        [&] {
            const auto saved = desktop.savedDocument();
            return saved.contains("activity") && !saved["activity"].empty();
        },
        20s));

    // "Disconnect" ends the link and keeps the pairing; "Reconnect" needs no code.
    ASSERT_TRUE(press("push button", "Connection: Connected")) << shown();
    ASSERT_TRUE(press("push button", "Disconnect")) << shown();
    ASSERT_TRUE(shows("label", "Disconnected")) << shown();
    EXPECT_TRUE(shows("push button", "Wait, offline"));
    EXPECT_FALSE(bus.find("orvane", "heading", "Enter Code", 200));
    ASSERT_TRUE(press("push button", "Reconnect")) << shown();
    ASSERT_TRUE(shows("push button", "Wait", 20000)) << shown();
    EXPECT_EQ(desktop.savedDocument()["devices"].size(), 1u);

    // "Forget" asks first, then shows the keypad.
    ASSERT_TRUE(press("push button", "Connection: Connected")) << shown();
    ASSERT_TRUE(press("push button", "Forget this computer")) << shown();
    ASSERT_TRUE(shows("label", "This phone will need a new code from Desk to connect again.")) << shown();
    ASSERT_TRUE(press("push button", "Forget")) << shown();
    ASSERT_TRUE(shows("heading", "Enter Code")) << shown();
    EXPECT_FALSE(saysMac()) << shown();

    // Turned on its side, the window still holds every key and the address button.
    // The program's window: the one of its windows that bears its name.
    const QString found = xdotoolOutput(
        {"search", "--all", "--onlyvisible", "--pid", QString::number(phone.processId()), "--name", "^Orvane$"});
    const QString window = found.section('\n', 0, 0);
    ASSERT_FALSE(window.isEmpty()) << "no window of process " << phone.processId();
    xdotool({"windowsize", window, "700", "360"});
    spin(800ms);
    QRect inside;
    QString geometry;
    ASSERT_TRUE(waitUntil([&] {
        // "Window N / Position: X,Y (screen: 0) / Geometry: WxH"
        geometry = xdotoolOutput({"getwindowgeometry", window});
        static const QRegularExpression numbers(R"(Position: (\d+),(\d+).*Geometry: (\d+)x(\d+))",
                                                QRegularExpression::DotMatchesEverythingOption);
        const auto match = numbers.match(geometry);
        if (match.hasMatch())
            inside = QRect(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
                           match.captured(4).toInt());
        return inside.size() == QSize(700, 360);
    })) << found.toStdString()
        << ": " << geometry.toStdString();
    spin(500ms);
    const QList<AccessibleNode> nodes = bus.nodes("orvane");
    for (const QString key :
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "Backspace", "Cancel", "Connect via IP Address"}) {
        const auto node = std::find_if(nodes.cbegin(), nodes.cend(), [&](const AccessibleNode &n) {
            return n.role == "push button" && n.name == key;
        });
        ASSERT_NE(node, nodes.cend()) << key.toStdString() << shown();
        EXPECT_TRUE(inside.contains(node->box)) << key.toStdString() << " at " << node->box.x() << "," << node->box.y()
                                                << " " << node->box.width() << "x" << node->box.height();
    }
    QProcess::execute("import", {"-window", window, screenshotPath("e2e-phone-keypad-landscape")});
}

// A desktop the phone does not hear on the network, on a port of its own: its address
// with that port, typed in "Connect via IP Address", pairs; after the dialog closes the
// keyboard types the code into the boxes.
TEST(PhoneApp, PairsByATypedAddressWithItsPort)
{
    PrivateXvfb display;
    ASSERT_TRUE(display.isRunning());
    AccessibilityBus bus;
    ASSERT_TRUE(bus.isRunning()) << "dbus and at-spi2-core are installed by scripts/install-deps";

    OrvaneProcess desktop;
    desktop.writeDocument(kOneTileDocument);
    desktop.environment.insert("ORVANE_DISCOVERY_PORT", QString::number(freeUdpPort()));
    ASSERT_TRUE(desktop.start({"--headless", "--pair"})) << desktop.errors().toStdString();
    ASSERT_NE(desktop.port(), 53117);
    const QString code = desktop.nextPairingCode();
    ASSERT_EQ(code.size(), 6);

    QProcessEnvironment env = bus.environment();
    env.insert("ORVANE_DISCOVERY_PORT", QString::number(freeUdpPort())); // it hears nobody
    PhoneProgram phone(env);
    ASSERT_TRUE(phone.started());
    Controls ui(bus, phone);
    auto shown = [&] { return ui.shown(); };
    const QString address = "127.0.0.1:" + QString::number(desktop.port());
    ASSERT_TRUE(ui.connectToTypedAddress(bus, address));
    ASSERT_TRUE(bus.find("orvane", "label", "Connecting manually to " + address)) << shown();
    spin(300ms);
    xdotool({"type", code});
    ASSERT_TRUE(bus.find("orvane", "push button", "Wait", 20000)) << shown() << phone.output().toStdString();
    EXPECT_TRUE(waitUntil([&] { return desktop.savedDocument()["devices"].size() == 1; }, 10s));
}

namespace {

// Stand-ins for the desktop tools the first decks drive, on a PATH of their own:
// each answers as the real one does on a desktop with a player and a sound server.
void writeFakeTools(const QString &dir)
{
    const QList<std::pair<QString, QString>> tools = {
        {"playerctl", "case \"$1\" in -l) echo vlc ;; esac"},
        {"pactl", "case \"$1\" in get-source-mute) echo 'Mute: yes' ;; esac"},
        {"scrot", ""},
        {"xdg-open", ""},
        {"xdg-user-dir", "echo \"$HOME/Desktop\""},
        {"loginctl", ""},
        {"x-terminal-emulator", ""},
        {"uptime", "echo 'up 5 minutes'"},
    };
    for (const auto &[name, body] : tools) {
        QFile script(dir + "/" + name);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(("#!/bin/sh\n" + body + "\nexit 0\n").toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

} // namespace

// A fresh desktop with the Linux command set starts with decks a stock desktop runs:
// each of their tiles, pressed on a paired phone with the pointer (the windows under
// a window manager), succeeds; with its tool gone from the PATH, each says which
// package to install.
TEST(PhoneApp, RunsEveryFirstLinuxTileOrNamesThePackageToInstall)
{
    PrivateXvfb display;
    ASSERT_TRUE(display.isRunning());
    WindowManager manager;
    ASSERT_TRUE(manager.running()) << "openbox is installed by scripts/install-deps";
    AccessibilityBus bus;
    ASSERT_TRUE(bus.isRunning()) << "dbus and at-spi2-core are installed by scripts/install-deps";
    const QString discoveryPort = QString::number(freeUdpPort());
    QTemporaryDir tools;
    QTemporaryDir home;
    writeFakeTools(tools.path());

    OrvaneProcess desktop; // no document: a first start
    desktop.environment.insert("ORVANE_DISCOVERY_PORT", discoveryPort);
    desktop.environment.insert("ORVANE_TOOLS", "linux");
    desktop.environment.insert("PATH", tools.path());
    desktop.environment.insert("HOME", home.path());
    ASSERT_TRUE(desktop.start({"--headless", "--pair"})) << desktop.errors().toStdString();
    const QString code = desktop.nextPairingCode();
    ASSERT_EQ(code.size(), 6);
    const auto decks = desktop.savedDocument()["decks"];
    ASSERT_EQ(decks.size(), 2u);
    EXPECT_EQ(decks[0]["name"], "Media");
    EXPECT_EQ(decks[1]["name"], "Desktop");

    QProcessEnvironment env = bus.environment();
    env.insert("ORVANE_DISCOVERY_PORT", discoveryPort);
    PhoneProgram phone(env);
    ASSERT_TRUE(phone.started());
    Controls ui(bus, phone);
    ASSERT_TRUE(ui.passOnboarding());
    ASSERT_TRUE(ui.press("push button", "Pair with computer")) << ui.shown();
    spin(1500ms); // discovery finds the desktop
    for (const QChar digit : code)
        ASSERT_TRUE(ui.press("push button", QString(digit))) << "keypad key " << digit.toLatin1();
    ASSERT_TRUE(ui.shows("push button", "Previous", 20000)) << ui.shown();
    spin(500ms);

    // Presses the shown tile whose name starts with `label` and waits for its run to
    // be logged: its status and message.
    size_t runs = 0;
    auto pressTile = [&](const QString &label) -> std::pair<std::string, std::string> {
        std::optional<AccessibleNode> tile;
        waitUntil([&] {
            for (const AccessibleNode &node : bus.nodes("orvane"))
                if (node.role == "push button" && (node.name == label || node.name.startsWith(label + ", "))
                    && node.box.x() >= 0 && node.box.width() > 0)
                    tile = node;
            return tile.has_value();
        });
        if (!tile)
            return {"not shown", ui.shown()};
        clickCentreOf(tile->box);
        OrvaneProcess::Json entry;
        const bool logged = waitUntil(
            [&] {
                const auto saved = desktop.savedDocument();
                if (!saved.contains("activity") || saved["activity"].size() <= runs)
                    return false;
                entry = saved["activity"][0];
                return true;
            },
            15s);
        if (!logged)
            return {"not run", ui.shown()};
        ++runs;
        spin(300ms);
        return {entry["status"].get<std::string>(), entry["message"].get<std::string>()};
    };
    auto turnPage = [&](const char *key) {
        QProcess::execute("xdotool", {"key", key});
        spin(1000ms);
    };

    struct Case {
        const char *label;
        const char *tool; // "": needs none
        const char *package;
    };
    const QList<Case> media = {
        {"Previous", "playerctl", "playerctl"},    {"Play / Pause", "playerctl", "playerctl"},
        {"Next", "playerctl", "playerctl"},        {"Mute", "pactl", "pulseaudio-utils"},
        {"Vol -", "pactl", "pulseaudio-utils"},    {"Vol +", "pactl", "pulseaudio-utils"},
        {"Mute Mic", "pactl", "pulseaudio-utils"}, {"Screenshot", "scrot", "scrot"},
    };
    const QList<Case> desk = {
        {"Browser", "xdg-open", "xdg-utils"},
        {"Files", "xdg-open", "xdg-utils"},
        {"Terminal", "x-terminal-emulator", "gnome-terminal"},
        {"Lock", "loginctl", "systemd"},
        {"CPU", "", ""},
        {"Uptime", "", ""},
    };
    for (const Case &c : media) {
        const auto [status, message] = pressTile(c.label);
        EXPECT_EQ(status, "success") << c.label << ": " << message;
    }
    turnPage("Right");
    for (const Case &c : desk) {
        const auto [status, message] = pressTile(c.label);
        EXPECT_EQ(status, "success") << c.label << ": " << message;
    }
    QProcess::execute("import", {"-window", "root", screenshotPath("e2e-phone-first-linux-deck")});

    // The same tiles without their tools.
    for (const QFileInfo &tool : QDir(tools.path()).entryInfoList(QDir::Files))
        QFile::remove(tool.filePath());
    auto expectMissing = [&](const Case &c) {
        if (QString(c.tool).isEmpty())
            return;
        const auto [status, message] = pressTile(c.label);
        EXPECT_EQ(status, "failed") << c.label;
        EXPECT_EQ(message, QString("Missing program: %1 (install the %2 package)").arg(c.tool, c.package).toStdString())
            << c.label;
    };
    for (const Case &c : desk)
        expectMissing(c);
    turnPage("Left");
    for (const Case &c : media)
        expectMissing(c);
}

// The phone program sends a run with the tile and without its picture: the desktop
// runs its own copy, so a tap costs a few hundred bytes however large the picture.
TEST(PhoneApp, ARunCarriesNoPicture)
{
    PrivateXvfb display;
    ASSERT_TRUE(display.isRunning());
    AccessibilityBus bus;
    ASSERT_TRUE(bus.isRunning()) << "dbus and at-spi2-core are installed by scripts/install-deps";

    QImage image(96, 96, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x * y) % 256));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const std::string picture = png.toBase64().toStdString();
    const orvane::Json tile = {{"id", "tile_photo"},
                               {"label", "Photo"},
                               {"icon", "image"},
                               {"color", "teal"},
                               {"actionType", "delay"},
                               {"actionConfig", {{"ms", 1}, {"customImageBase64", picture}}},
                               {"requiresConfirmation", false},
                               {"position", 0},
                               {"sound", nullptr}};
    FakeMac desktop;
    desktop.answer = [&](QWebSocket *socket, const orvane::Json &msg) {
        const std::string type = msg.value("type", "");
        if (type == "pair")
            desktop.sendTo(socket, orvane::Msg::pairResult(true, std::nullopt, desktop.name, desktop.address));
        else if (type == "requestSync")
            desktop.sendTo(socket,
                           {{"type", "deckSync"},
                            {"decks", {{{"id", "deck_a"}, {"name", "Work"}, {"icon", "code"}, {"tiles", {tile}}}}},
                            {"activeDeckId", "deck_a"}});
        else if (type == "run")
            desktop.sendTo(socket,
                           orvane::Msg::result(QString::fromStdString(msg.value("requestId", "")), "tile_photo",
                                               "success", "Ran"));
    };

    QProcessEnvironment env = bus.environment();
    env.insert("ORVANE_DISCOVERY_PORT", QString::number(freeUdpPort())); // it hears nobody
    PhoneProgram phone(env);
    ASSERT_TRUE(phone.started());
    Controls ui(bus, phone);
    auto press = [&](const QString &role, const QString &name) { return ui.press(role, name); };
    auto shown = [&] { return ui.shown(); };
    ASSERT_TRUE(ui.connectToTypedAddress(bus, "127.0.0.1:" + QString::number(desktop.port())));
    spin(300ms);
    xdotool({"type", FakeMac::kCode});
    ASSERT_TRUE(press("push button", "Photo")) << shown();

    const auto run = desktop.next("run");
    ASSERT_TRUE(run) << shown();
    EXPECT_EQ((*run)["tile"]["id"], "tile_photo");
    EXPECT_EQ((*run)["tile"]["actionConfig"], orvane::Json({{"ms", 1}})) << "everything but the picture";
    EXPECT_LT(run->dump().size(), 1024u);
    EXPECT_GT(picture.size(), 4096u) << "a picture several times what the run may carry";
}
