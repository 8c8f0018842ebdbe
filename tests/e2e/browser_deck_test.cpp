// The browser deck in real headless Chromium against the real headless desktop:
// pairing by keypad and by link, runs with the desktop's answers, the page following
// the desktop, the screen view, and what the link port answers besides the page.
#include "orvane_process.h"
#include "services/protocol.h"
#include "support/test_support.h"
#include "support/ws_peer.h"
#include "support/x_display_turn.h"
#include "web_driver.h"
#include "x11_test_window.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSslCertificate>
#include <QSize>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

using namespace orvane::test;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {

// Two decks: "Work" with a quick tile and a shell tile that asks first, and "Media"
// in the neon theme, which follows the application "Spotify".
const char *kTwoDeckDocument = R"({"decks":[
 {"id":"deck_a","name":"Work","icon":"code","theme":"default","tiles":[
  {"id":"tile_wait","label":"Wait","icon":"timer","color":"amber","actionType":"delay","actionConfig":{"ms":5},"position":0},
  {"id":"tile_hi","label":"Say hi","icon":"terminal","color":"violet","actionType":"shell","actionConfig":{"command":"echo hello-from-desk"},"requiresConfirmation":true,"position":1},
  {"id":"tile_web","label":"Docs","icon":"globe","color":"blue","actionType":"webhook","actionConfig":{"customImageBase64":"iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg=="},"position":3}]},
 {"id":"deck_b","name":"Media","icon":"music","theme":"neon","targetApp":"Spotify","tiles":[
  {"id":"tile_play","label":"Play","icon":"play","color":"green","actionType":"media","actionConfig":{},"position":0},
  {"id":"tile_mic","label":"Mute Mic","icon":"mic","color":"coral","actionType":"muteMic","actionConfig":{},"position":1},
  {"id":"tile_vol","label":"Louder","icon":"volumeUp","color":"pink","actionType":"volumeUp","actionConfig":{},"position":2},
  {"id":"tile_rec","label":"Record","icon":"video","color":"red","actionType":"toggleRecording","actionConfig":{},"position":5}]}
],"activeDeckId":"deck_a","settings":{"macName":"Desk"}})";

QString screenshotPath(const char *name)
{
    const QString dir = QFileInfo(QStringLiteral(ORVANE_EXE)).absoluteDir().filePath("screenshots");
    QDir().mkpath(dir);
    return dir + "/" + name;
}

// The page's current deck: the one whose page is scrolled into view.
const char *kShownDeck = R"(
  const pages = document.getElementById('pages');
  const page = pages.children[Math.round(pages.scrollLeft / Math.max(1, pages.clientWidth))];
  return page ? page.dataset.deckId : '';)";

QString shownDeck(WebDriver &browser) { return QString::fromStdString(browser.execute(kShownDeck).get<std::string>()); }

bool deckShown(WebDriver &browser)
{
    return browser.waitFor("return !document.getElementById('deckView').hidden"
                           " && document.querySelectorAll('.tile').length > 0");
}

QString toastText(WebDriver &browser)
{
    const auto text = browser.execute(
        "const t = document.getElementById('toast');"
        " return t.classList.contains('shown') ? t.querySelector('.toast-text').textContent : ''");
    return text.is_string() ? QString::fromStdString(text.get<std::string>()) : QString();
}

QString waitForToast(WebDriver &browser, const QString &containing = {})
{
    QString text;
    waitUntil(
        [&] {
            text = toastText(browser);
            return !text.isEmpty() && text.contains(containing);
        },
        15s);
    return text;
}

void typeOnKeypad(WebDriver &browser, const QString &code)
{
    for (QChar digit : code)
        ASSERT_TRUE(browser.click(QString("button[data-digit='%1']").arg(digit))) << browser.lastError.toStdString();
}

// The newest activity entry the desktop saved for the tile, once it is there.
Json savedRun(OrvaneProcess &app, const char *tileId)
{
    Json found;
    waitUntil([&] {
        const Json doc = app.savedDocument();
        if (!doc.is_object() || !doc.contains("activity"))
            return false;
        for (const Json &entry : doc["activity"]) {
            if (entry.value("tileId", "") == tileId) {
                found = entry;
                return true;
            }
        }
        return false;
    });
    return found;
}

class BrowserDeck : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const QString why = WebDriver::unavailableReason(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        // The desktop asks xdotool which application is in front; this stand-in answers
        // with what the test writes, so the test decides when "Spotify" comes forward.
        frontApp = tools.filePath("front-app");
        writeFrontApp("Terminal");
        QFile fake(tools.filePath("xdotool"));
        ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
        fake.write(QString("#!/bin/sh\ncat '%1'\n").arg(frontApp).toUtf8());
        fake.close();
        fake.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        savedPath = qgetenv("PATH");
        qputenv("PATH", tools.path().toUtf8() + ":" + savedPath);

        app.writeDocument(document());
        ASSERT_TRUE(app.start({"--headless", "--pair"})) << app.errors().toStdString();
        code = app.nextPairingCode();
        ASSERT_EQ(code.size(), 6) << app.output().toStdString();
        ASSERT_TRUE(browser.start(viewport().width(), viewport().height(), browserArguments()))
            << browser.lastError.toStdString();
    }
    // The phone's screen in CSS pixels.
    virtual QSize viewport() const { return {390, 844}; }
    // The desktop's stored document.
    virtual const char *document() const { return kTwoDeckDocument; }
    virtual QStringList browserArguments() const { return {}; }

    void TearDown() override
    {
        if (!savedPath.isEmpty())
            qputenv("PATH", savedPath);
    }

    void writeFrontApp(const char *name)
    {
        QFile file(frontApp);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(QByteArray(name) + "\n");
    }

    QString deckUrl(const QString &fragment = {}) const
    {
        return QString("http://127.0.0.1:%1/deck%2").arg(app.port()).arg(fragment);
    }

    static constexpr const char *kLinkUp = "return document.getElementById('statusDot').classList.contains('up')";

    // The page opened with the code in its address: paired, the deck live.
    testing::AssertionResult pairedByLink()
    {
        browser.navigate(deckUrl("#code=" + code));
        if (!deckShown(browser))
            return testing::AssertionFailure() << "no deck: " << browser.lastError.toStdString();
        if (!browser.waitFor(kLinkUp))
            return testing::AssertionFailure() << "the link is not up";
        return testing::AssertionSuccess();
    }

    bool openSheet()
    {
        return browser.click("#statusDot") && browser.waitFor("return document.getElementById('sheet').open");
    }

    QTemporaryDir tools;
    QString frontApp;
    QByteArray savedPath;
    OrvaneProcess app;
    QString code;
    WebDriver browser;
};

} // namespace

TEST_F(BrowserDeck, PairsOnTheKeypadRunsTilesAndFollowsTheDesktop)
{
    browser.navigate(deckUrl());
    ASSERT_TRUE(
        browser.waitFor("return document.getElementById('pairStatus').textContent === 'Enter code shown on Desk'"));
    ASSERT_TRUE(browser.screenshot(screenshotPath("web-keypad.png")));

    typeOnKeypad(browser, code);
    ASSERT_TRUE(deckShown(browser)) << browser.lastError.toStdString();
    EXPECT_EQ(shownDeck(browser), "deck_a");
    const Json devices = app.savedDocument()["devices"];
    ASSERT_FALSE(devices.empty());
    EXPECT_TRUE(QString::fromStdString(devices[0].value("name", "")).startsWith("Chrome on ")) << devices.dump();
    // Tiles are named by label and state; the one that asks first says so.
    const Json names = browser.execute(
        "return Array.from(document.querySelectorAll('.tile'), t => t.getAttribute('aria-label'))");
    EXPECT_EQ(names[0], "Wait");
    EXPECT_EQ(names[1], "Say hi, asks first");
    ASSERT_TRUE(browser.waitFor("return document.fonts.check('24px \"Material Icons\"')"));
    ASSERT_TRUE(browser.screenshot(screenshotPath("web-deck-default.png")));

    // The desktop brings its "Spotify" deck forward: the page moves to it.
    writeFrontApp("Spotify");
    ASSERT_TRUE(waitUntil([&] { return shownDeck(browser) == "deck_b"; }, 15s));
    ASSERT_TRUE(browser.screenshot(screenshotPath("web-deck-neon.png")));
    // Each deck is drawn in its theme as the desktop serves it: the neon frame, and
    // the recording tile's face from the toggle rules (the desktop records nothing).
    const char *frameOf = "const s = getComputedStyle(document.querySelector(`[data-tile-id='${arguments[0]}']`));"
                          " return [s.borderRadius, s.borderTopWidth, s.boxShadow === 'none'].join(' ')";
    EXPECT_EQ(browser.execute(frameOf, Json::array({"tile_play"})), "16px 2px false");
    EXPECT_EQ(browser.execute(frameOf, Json::array({"tile_wait"})), "44px 1px false");
    EXPECT_EQ(
        browser.execute("return document.querySelector(\"[data-tile-id='tile_rec']\").getAttribute('aria-label')"),
        "Start Recording");

    // Back on "Work" by hand; a run there is logged (and synced) with "Media" still
    // the desktop's active deck, and the page stays where the user put it.
    browser.execute("document.getElementById('pages').scrollTo({left: 0, behavior: 'instant'})");
    ASSERT_TRUE(waitUntil([&] { return shownDeck(browser) == "deck_a"; }));
    ASSERT_TRUE(browser.click("[data-tile-id='tile_wait']"));
    const QString waited = waitForToast(browser);
    // The toast stands under the tiles, beside the page's name.
    EXPECT_EQ(browser.execute(R"(
      const t = document.getElementById('toast').getBoundingClientRect();
      return [...document.querySelectorAll('#pages .page:first-child .tile')].filter(e => {
        const r = e.getBoundingClientRect();
        return r.left < t.right && t.left < r.right && r.top < t.bottom && t.top < r.bottom; }).length)"),
              0);
    EXPECT_EQ(browser.execute("return document.getElementById('pageName').textContent"), "Work");
    const Json logged = savedRun(app, "tile_wait");
    ASSERT_TRUE(logged.is_object()) << app.savedDocument().dump();
    EXPECT_EQ(waited, QString::fromStdString(logged["message"].get<std::string>()));
    EXPECT_EQ(logged["status"], "success");

    // A tile that asks first shows its command, and runs only after "Run it".
    ASSERT_TRUE(browser.click("[data-tile-id='tile_hi']")) << browser.lastError.toStdString();
    ASSERT_TRUE(browser.waitFor("return document.getElementById('confirm').open"));
    EXPECT_EQ(browser.execute("return document.getElementById('confirmCommand').textContent"), "echo hello-from-desk");
    EXPECT_EQ(browser.execute("return document.getElementById('confirmQuestion').textContent"),
              "Run \u201CSay hi\u201D on Desk?");
    ASSERT_TRUE(browser.screenshot(screenshotPath("web-confirm.png")));
    ASSERT_TRUE(browser.click("#confirmRun"));
    const QString said = waitForToast(browser, "hello-from-desk");
    EXPECT_TRUE(said.contains("hello-from-desk")) << said.toStdString();
    const Json shellRun = savedRun(app, "tile_hi");
    EXPECT_EQ(said, QString::fromStdString(shellRun.value("message", "")));
    EXPECT_EQ(shownDeck(browser), "deck_a");

    // A run the desktop fails shows its message.
    ASSERT_TRUE(browser.click("[data-tile-id='tile_web']"));
    const Json failed = savedRun(app, "tile_web");
    ASSERT_EQ(failed.value("status", ""), "failed") << failed.dump();
    EXPECT_EQ(waitForToast(browser, QString::fromStdString(failed.value("message", ""))),
              QString::fromStdString(failed.value("message", "")));
    EXPECT_TRUE(browser.execute("return document.getElementById('toast').classList.contains('failed')") == true);
    EXPECT_EQ(shownDeck(browser), "deck_a");

    EXPECT_EQ(browser.consoleErrors(), QStringList());
}

// A run names the tile and leaves its picture on the phone: the desktop runs its own copy.
TEST_F(BrowserDeck, ARunCarriesNoPicture)
{
    ASSERT_TRUE(pairedByLink());
    browser.execute(
        "window.sentFrames = []; const send = WebSocket.prototype.send;"
        " WebSocket.prototype.send = function (data) { window.sentFrames.push(data); return send.call(this, data); }");
    ASSERT_TRUE(browser.click("[data-tile-id='tile_web']")) << browser.lastError.toStdString();
    ASSERT_TRUE(browser.waitFor("return window.sentFrames.some((f) => JSON.parse(f).type === 'run')"));
    const Json run = browser.execute("return window.sentFrames.find((f) => JSON.parse(f).type === 'run')");
    const Json frame = Json::parse(run.get<std::string>());
    EXPECT_EQ(frame["tile"]["id"], "tile_web");
    EXPECT_EQ(frame["tile"]["label"], "Docs");
    EXPECT_FALSE(frame["tile"]["actionConfig"].contains("customImageBase64")) << frame.dump();
    EXPECT_LT(run.get<std::string>().size(), 1024u);
    EXPECT_TRUE(savedRun(app, "tile_web").is_object()) << "the desktop ran it";
}

TEST_F(BrowserDeck, AWrongCodeShowsTheDesktopsRefusal)
{
    browser.navigate(deckUrl());
    ASSERT_TRUE(browser.waitFor("return document.getElementById('pairStatus').textContent.startsWith('Enter code')"));
    typeOnKeypad(browser, code == "123456" ? "654321" : "123456");
    EXPECT_EQ(waitForToast(browser), QString::fromUtf8("Code didn\u2019t match."));
    // The code is cleared and the keypad is back for another try.
    EXPECT_TRUE(browser.waitFor("return !document.getElementById('keypad').hidden"
                                " && document.querySelectorAll('.pin-box.empty').length === 6"));
    EXPECT_EQ(browser.consoleErrors(), QStringList());
}

TEST_F(BrowserDeck, TheLinkWithACodePairsByItselfAndShowsTheScreen)
{
    browser.navigate(deckUrl("#code=" + code));
    ASSERT_TRUE(deckShown(browser)) << browser.lastError.toStdString();
    // The code leaves the address once used.
    EXPECT_EQ(browser.execute("return location.hash"), "");

    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "the screen view needs an X display (run under scripts/with-xvfb)";
    ASSERT_TRUE(browser.click("#statusDot"));
    ASSERT_TRUE(browser.waitFor("return document.getElementById('sheet').open"));
    ASSERT_TRUE(browser.click("#sheetScreen"));
    ASSERT_TRUE(browser.waitFor("return document.getElementById('screenImage').naturalWidth > 0", 20s));
    ASSERT_TRUE(
        browser.waitFor("return /^[1-9][0-9]* fps$/.test(document.getElementById('screenFps').textContent)", 10s));
    // Other test programs keep their pointer, keys and windows off the display meanwhile.
    XDisplayTurn turn;
    ASSERT_TRUE(turn.hasTurn());

    // While the screen keeps changing, every second's count shows frames arriving.
    const auto shownFps = [&] {
        const Json text = browser.execute("return document.getElementById('screenFps').textContent");
        return text.is_string() ? QString::fromStdString(text.get<std::string>()).section(' ', 0, 0).toInt() : -1;
    };
    QList<int> counts;
    for (int second = 0; second < 3; ++second) {
        for (int k = 0; k < 10; ++k) {
            X11TestWindow flash(QRect(10 + k * 20, 10, 200, 200), 0x102030 * (k + 1));
            flash.pump();
            spin(std::chrono::milliseconds(110));
        }
        counts.append(shownFps());
    }
    EXPECT_TRUE(std::all_of(counts.cbegin(), counts.cend(), [](int n) { return n >= 2; }))
        << counts.size() << ": " << counts.value(0) << " " << counts.value(1) << " " << counts.value(2);

    // The page asked for its screen's pixels: the desktop scaled its picture down to them.
    const Json size = browser.execute("const i = document.getElementById('screenImage');"
                                      " const r = window.devicePixelRatio || 1;"
                                      " return [i.naturalWidth, i.naturalHeight, Math.round(screen.width * r),"
                                      " Math.round(screen.height * r)]");
    EXPECT_LE(size[0].get<int>(), size[2].get<int>()) << "no wider than the page's screen";
    EXPECT_LE(size[1].get<int>(), size[3].get<int>()) << "no taller than the page's screen";

    // A window in the middle of the desktop's display takes the tap and the text.
    xcb_connection_t *x = xcb_connect(nullptr, nullptr);
    const xcb_screen_t *root = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const int width = root->width_in_pixels;
    const int height = root->height_in_pixels;
    xcb_disconnect(x);
    X11TestWindow window(QRect(width / 4, height / 4, width / 2, height / 2), 0x18d2c2);
    ASSERT_TRUE(window.isOpen());
    window.focus();

    // A tap on the black bar above the picture is on nothing of the desktop's: no
    // click, and the desktop's pointer stays where it is.
    const auto pointer = [] {
        QProcess xdo;
        xdo.start("/usr/bin/xdotool", {"getmouselocation"}); // the real one: PATH holds this test's stand-in
        xdo.waitForFinished(10000);
        return QString::fromUtf8(xdo.readAllStandardOutput()).section(" screen:", 0, 0).trimmed();
    };
    const QString before = pointer();
    const Json bar = browser.execute(R"(
      const i = document.getElementById('screenImage');
      const r = i.getBoundingClientRect();
      const shown = r.width * i.naturalHeight / i.naturalWidth;
      const y = r.top + (r.height - shown) / 2 - 12;
      if (y <= r.top) return false;
      for (const type of ['pointerdown', 'pointerup'])
        i.dispatchEvent(new PointerEvent(type, {bubbles: true, clientX: r.left + r.width / 2, clientY: y,
                                                pointerId: 7, button: 0, isPrimary: true}));
      return true;)");
    ASSERT_EQ(bar, true) << "the picture leaves a bar above it";
    spin(600ms);
    window.pump();
    EXPECT_TRUE(window.buttonPresses().isEmpty());
    EXPECT_EQ(pointer(), before) << "the desktop's pointer stayed";

    ASSERT_TRUE(browser.click("#screenImage"));
    ASSERT_TRUE(waitUntil([&] {
        window.pump();
        return !window.buttonPresses().isEmpty();
    }));
    EXPECT_EQ(window.buttonPresses().first().button, 1);
    const QPoint at = window.buttonPresses().first().at;
    EXPECT_LE(std::abs(at.x() - width / 4), 3) << at.x();
    EXPECT_LE(std::abs(at.y() - height / 4), 3) << at.y();

    browser.execute("document.getElementById('screenText').value = 'hi'");
    ASSERT_TRUE(browser.click("#screenTextForm .send-button"));
    EXPECT_TRUE(waitUntil([&] {
        window.pump();
        return window.typed() == "hi";
    })) << window.typed().toStdString();
    ASSERT_TRUE(browser.screenshot(screenshotPath("web-screen.png")));
    EXPECT_EQ(browser.consoleErrors(), QStringList());
}

TEST_F(BrowserDeck, TheKeyboardTurnsPagesAndRunsTheFocusedTile)
{
    browser.navigate(deckUrl("#code=" + code));
    ASSERT_TRUE(deckShown(browser)) << browser.lastError.toStdString();
    const auto focusedTile = [&] {
        const Json id = browser.execute("return document.activeElement?.dataset?.tileId ?? ''");
        return id.is_string() ? QString::fromStdString(id.get<std::string>()) : QString();
    };
    const QString tab = QString::fromUtf8("\uE004"), enter = QString::fromUtf8("\uE007");
    const QString left = QString::fromUtf8("\uE012"), right = QString::fromUtf8("\uE014");
    for (int i = 0; i < 6 && focusedTile().isEmpty(); ++i)
        ASSERT_TRUE(browser.pressKey(tab)) << browser.lastError.toStdString();
    ASSERT_EQ(focusedTile(), "tile_wait");

    ASSERT_TRUE(browser.pressKey(right));
    EXPECT_TRUE(waitUntil([&] { return shownDeck(browser) == "deck_b"; })) << shownDeck(browser).toStdString();
    EXPECT_EQ(focusedTile(), "tile_play");
    ASSERT_TRUE(browser.pressKey(right)); // the last page: nothing further
    EXPECT_EQ(shownDeck(browser), "deck_b");

    ASSERT_TRUE(browser.pressKey(left));
    EXPECT_TRUE(waitUntil([&] { return shownDeck(browser) == "deck_a"; }));
    EXPECT_EQ(focusedTile(), "tile_wait");
    ASSERT_TRUE(browser.pressKey(enter));
    const Json ran = savedRun(app, "tile_wait");
    ASSERT_TRUE(ran.is_object()) << app.savedDocument().dump();
    EXPECT_EQ(waitForToast(browser), QString::fromStdString(ran["message"].get<std::string>()));
    EXPECT_EQ(browser.consoleErrors(), QStringList());
}

// The page runs by the desktop's constants: it asks for them, holds what the desktop
// serves once they are in, and a served number takes the place of its own (one of
// another kind does not).
TEST_F(BrowserDeck, RunsByTheConstantsTheDesktopServes)
{
    browser.navigate(deckUrl());
    const Json checks = browser.execute(R"(
      return import('/deck/constants.js').then(async (m) => {
        await m.constantsLoaded;
        const asked = performance.getEntriesByType('resource').some((e) => e.name.endsWith('/deck/constants.json'));
        const served = await (await fetch('/deck/constants.json')).json();
        const same = (a, b) => typeof a !== 'object' ? a === b
          : Object.keys(a).length === Object.keys(b).length && Object.keys(a).every((k) => k in b && same(a[k], b[k]));
        const held = same(m.constants, served);
        m.applyConstants({ runTimeoutMs: 7, reconnect: { firstMs: 'soon' } });
        const applied = [m.constants.runTimeoutMs, m.constants.reconnect.firstMs];
        m.applyConstants(served);
        return { asked, held, applied, firstMs: served.reconnect.firstMs };
      }))");
    ASSERT_TRUE(checks.is_object()) << checks.dump() << browser.lastError.toStdString();
    EXPECT_EQ(checks["asked"], true);
    EXPECT_EQ(checks["held"], true) << "the page holds every served value, under the same names";
    EXPECT_EQ(checks["applied"], Json::array({7, checks["firstMs"]}));
    EXPECT_EQ(browser.consoleErrors(), QStringList());
}

// The emoji theme draws each icon a tile stores with its own emoji, from the table the
// desktop serves: the page keeps none of its own.
TEST_F(BrowserDeck, TheEmojiThemeHasAnEmojiForEachIcon)
{
    browser.navigate(deckUrl());
    const Json emoji = browser.execute(R"(
      return import('/deck/looks.js').then(async (m) => {
        await m.loadLooks();
        const icons = Object.keys(await (await fetch('/deck/icons.json')).json());
        const shown = icons.map((i) => m.emojiFor(i));
        return { count: icons.length, distinct: new Set(shown).size, sparkles: shown.filter((e) => e === '\u2728').length,
                 play: m.emojiFor('play'), other: m.emojiFor('nonsense') };
      }))");
    ASSERT_TRUE(emoji.is_object()) << browser.lastError.toStdString();
    EXPECT_GT(emoji["count"].get<int>(), 50);
    EXPECT_EQ(emoji["distinct"], emoji["count"]) << "no two icons share one";
    EXPECT_EQ(emoji["sparkles"], 0);
    EXPECT_EQ(emoji["play"], "\u25B6\uFE0F");
    EXPECT_EQ(emoji["other"], "\u2728");
    EXPECT_EQ(browser.consoleErrors(), QStringList());
}

TEST(BrowserDeckPages, OnlyDeckPathsServeThePageAndTheyCarryTheSecurityHeaders)
{
    OrvaneProcess app;
    ASSERT_TRUE(app.start({"--headless"})) << app.errors().toStdString();
    auto get = [&](const QByteArray &requestLine) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(app.port()));
        if (!socket.waitForConnected(3000))
            return QByteArray();
        socket.write(requestLine + "\r\nHost: 127.0.0.1:" + QByteArray::number(app.port()) + "\r\n\r\n");
        QByteArray response;
        waitUntil([&] {
            response += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        });
        return response + socket.readAll();
    };
    struct Case {
        const char *request;
        const char *status;
        const char *contentType; // "" for the running text
    };
    const Case cases[] = {
        {"GET / HTTP/1.1", "200", ""},
        {"GET /decks HTTP/1.1", "200", ""},
        {"POST /anything HTTP/1.1", "200", ""},
        {"GET /deck HTTP/1.1", "200", "text/html"},
        {"GET /deck/ HTTP/1.1", "200", "text/html"},
        {"GET /deck?x=1 HTTP/1.1", "200", "text/html"},
        {"GET /deck/app.js HTTP/1.1", "200", "text/javascript"},
        {"GET /deck/themes.css HTTP/1.1", "200", "text/css"},
        {"GET /deck/manifest.webmanifest HTTP/1.1", "200", "application/manifest+json"},
        {"GET /deck/icons.json HTTP/1.1", "200", "application/json"},
        {"GET /deck/constants.json HTTP/1.1", "200", "application/json"},
        {"GET /deck/looks.json HTTP/1.1", "200", "application/json"},
        {"GET /deck/nothing.js HTTP/1.1", "404", "text/plain"},
        {"GET /deck/../../etc/passwd HTTP/1.1", "404", "text/plain"},
        {"GET /deck/%2e%2e/app.js HTTP/1.1", "404", "text/plain"},
        {"GET /deck//app.js HTTP/1.1", "404", "text/plain"},
        {"POST /deck HTTP/1.1", "405", "text/plain"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.request);
        const QByteArray response = get(c.request);
        const QByteArray head = response.left(response.indexOf("\r\n\r\n")).toLower();
        EXPECT_TRUE(response.startsWith(QByteArray("HTTP/1.1 ") + c.status)) << response.left(200).constData();
        if (!*c.contentType) {
            EXPECT_TRUE(response.endsWith("Orvane companion is running.")) << response.constData();
            continue;
        }
        EXPECT_TRUE(head.contains(QByteArray("content-type: ") + c.contentType)) << head.constData();
        EXPECT_TRUE(head.contains("x-content-type-options: nosniff")) << head.constData();
        EXPECT_TRUE(head.contains("content-security-policy: default-src 'none'; script-src 'self'; style-src 'self'"))
            << head.constData();
        EXPECT_FALSE(head.contains("unsafe-inline")) << head.constData();
        EXPECT_FALSE(head.contains("set-cookie")) << head.constData();
    }
}

// Every text the page shows or reads out that calls the desktop a Mac (none should,
// when it runs the Linux command set): visible text, labels, placeholders, titles.
const char *kMacWords = R"(
  const texts = [document.body.innerText];
  for (const e of document.querySelectorAll('*')) {
    if (e.closest('[hidden]')) continue;
    for (const a of ['aria-label', 'placeholder', 'alt', 'title']) if (e.getAttribute(a)) texts.push(e.getAttribute(a));
  }
  return texts.filter((t) => /\bMac\b/.test(t));)";

// The desktop is killed (an update, a crash, a reboot): the open page keeps its deck,
// dimmed, says it is reconnecting and when it tries next, and shows no code entry;
// started again, it is back by itself with its resume token, no new code, and runs.
// The same tests upright and on its side.
class BrowserDeckBothWays : public BrowserDeck, public ::testing::WithParamInterface<QSize> {
protected:
    QSize viewport() const override { return GetParam(); }
    bool wide() const { return viewport().width() > viewport().height(); }
    // "name.png", or "name-landscape.png" on a wide screen.
    QString shot(const char *name) const
    {
        return screenshotPath((QString(name) + (wide() ? "-landscape.png" : ".png")).toUtf8().constData());
    }
};

TEST_P(BrowserDeckBothWays, KeepsTheDeckWhileTheDesktopIsAwayAndComesBackByItself)
{
    ASSERT_TRUE(pairedByLink());
    const char *linkUp = kLinkUp;
    EXPECT_EQ(browser.execute(kMacWords), Json::array()) << "the desktop runs the Linux command set";
    // The question a guarded tile asks, and nothing runs on "Cancel".
    ASSERT_TRUE(browser.click("[data-tile-id='tile_hi']"));
    ASSERT_TRUE(browser.waitFor("return document.getElementById('confirm').open"));
    EXPECT_EQ(browser.execute("return document.getElementById('confirmQuestion').textContent"),
              "Run \u201CSay hi\u201D on Desk?");
    ASSERT_TRUE(browser.screenshot(shot("web-confirm")));
    ASSERT_TRUE(browser.click("#confirmCancel"));

    const int port = app.port();
    ASSERT_TRUE(app.kill());
    ASSERT_TRUE(browser.waitFor("return !document.getElementById('linkBanner').hidden"
                                " && document.getElementById('linkBannerTitle').textContent === 'Reconnecting\u2026'",
                                10s));
    ASSERT_TRUE(
        browser.waitFor("return /Next try in [0-9]+ s/.test(document.getElementById('linkBannerDetail').textContent)"));
    EXPECT_EQ(browser.execute("return document.getElementById('pairView').hidden"), true) << "no pairing screen";
    EXPECT_EQ(browser.execute("return document.getElementById('deckView').hidden"), false);
    EXPECT_EQ(browser.execute("return document.querySelector(\"[data-tile-id='tile_wait']\").dataset.state"),
              "disabled");
    EXPECT_EQ(browser.execute("return document.getElementById('linkBannerAction').textContent"), "Try now");
    EXPECT_EQ(browser.execute(kMacWords), Json::array());
    ASSERT_TRUE(browser.screenshot(shot("web-deck-reconnecting")));
    spin(1500ms);
    EXPECT_EQ(browser.execute("return document.getElementById('pairView').hidden"), true);

    ASSERT_TRUE(app.start({"--headless", "--port", QString::number(port)})) << app.errors().toStdString();
    ASSERT_TRUE(browser.click("#linkBannerAction")) << "\"Try now\" rather than waiting out the back-off";
    ASSERT_TRUE(browser.waitFor(linkUp, 30s)) << "the page links again without a code";
    EXPECT_EQ(browser.execute("return document.getElementById('linkBanner').hidden"), true);
    EXPECT_EQ(browser.execute("return document.getElementById('deckView').hidden"), false);
    ASSERT_TRUE(browser.click("[data-tile-id='tile_wait']")) << browser.lastError.toStdString();
    const Json run = savedRun(app, "tile_wait");
    ASSERT_TRUE(run.is_object());
    EXPECT_EQ(waitForToast(browser), QString::fromStdString(run.value("message", "")));
    // The browser itself logs each try that found nobody; the page logs nothing.
    QStringList errors = browser.consoleErrors();
    errors.removeIf([](const QString &e) { return e.contains("WebSocket connection to") && e.contains("REFUSED"); });
    EXPECT_EQ(errors, QStringList());
}

// "Disconnect" ends the link and keeps the pairing ("Reconnect" needs no code); the
// page's new name reaches the desktop; "Forget" asks first, then shows the keypad.
TEST_P(BrowserDeckBothWays, DisconnectKeepsThePairingRenameReachesTheDesktopAndForgetAsks)
{
    ASSERT_TRUE(pairedByLink());
    const char *linkUp = kLinkUp;

    // Settings: the name.
    ASSERT_TRUE(openSheet());
    EXPECT_EQ(browser.execute(kMacWords), Json::array());
    ASSERT_TRUE(browser.screenshot(shot("web-sheet")));
    ASSERT_TRUE(browser.click("#sheetSettings"));
    ASSERT_TRUE(browser.waitFor("return !document.getElementById('sheetSettingsPanel').hidden"));
    EXPECT_TRUE(
        browser.execute("return document.getElementById('phoneName').value").get<std::string>().rfind("Chrome on ", 0)
        == 0);
    ASSERT_TRUE(browser.screenshot(
        screenshotPath(viewport().width() > viewport().height() ? "web-settings-landscape.png" : "web-settings.png")));
    browser.execute("document.getElementById('phoneName').value = 'Pocket'");
    ASSERT_TRUE(browser.click("#sheetSettingsPanel button[type=submit]"));
    EXPECT_TRUE(waitUntil([&] { return app.savedDocument()["devices"][0].value("name", "") == std::string("Pocket"); }))
        << app.savedDocument()["devices"].dump();
    EXPECT_EQ(browser.execute("return document.getElementById('sheetSettingsSubtitle').textContent"), "Pocket");

    // Disconnect: the deck stays, dimmed; Reconnect brings the link back, no code.
    ASSERT_TRUE(browser.click("#sheetLinkButton"));
    ASSERT_TRUE(browser.waitFor("return !document.getElementById('linkBanner').hidden"
                                " && document.getElementById('linkBannerTitle').textContent === 'Disconnected'"));
    ASSERT_TRUE(browser.screenshot(shot("web-deck-disconnected")));
    EXPECT_EQ(browser.execute("return document.getElementById('pairView').hidden"), true);
    spin(1500ms);
    EXPECT_FALSE(browser.execute(linkUp).get<bool>()) << "no tries of its own";
    ASSERT_TRUE(browser.click("#linkBannerAction"));
    ASSERT_TRUE(browser.waitFor(linkUp, 15s));
    EXPECT_EQ(app.savedDocument()["devices"].size(), 1u);

    // Forget: asked first; cancelling keeps everything.
    ASSERT_TRUE(openSheet());
    ASSERT_TRUE(browser.click("#sheetForget"));
    ASSERT_TRUE(browser.waitFor("return document.getElementById('forgetConfirm').open"));
    EXPECT_EQ(browser.execute("return document.getElementById('forgetTitle').textContent"), "Forget Desk?");
    ASSERT_TRUE(browser.screenshot(shot("web-forget")));
    ASSERT_TRUE(browser.click("#forgetCancel"));
    EXPECT_TRUE(browser.execute(linkUp).get<bool>());
    ASSERT_TRUE(openSheet());
    ASSERT_TRUE(browser.click("#sheetForget"));
    ASSERT_TRUE(browser.waitFor("return document.getElementById('forgetConfirm').open"));
    ASSERT_TRUE(browser.click("#forgetYes"));
    ASSERT_TRUE(browser.waitFor("return !document.getElementById('pairView').hidden"
                                " && !document.getElementById('keypad').hidden"));
    EXPECT_EQ(browser.execute("return localStorage.getItem('orvane.deck.pairing')"), nullptr);
    EXPECT_EQ(browser.execute(kMacWords), Json::array());
    EXPECT_EQ(browser.consoleErrors(), QStringList());
}

// "Pair a new computer" goes straight to the keypad with the link still up; "Back"
// returns to the live deck.
TEST_F(BrowserDeck, PairingAnewKeepsTheLinkUntilANewPairingTakesItsPlace)
{
    ASSERT_TRUE(pairedByLink());
    const char *linkUp = kLinkUp;
    ASSERT_TRUE(openSheet());
    EXPECT_EQ(browser.execute("return document.getElementById('sheetPairTitle').textContent"), "Pair a new computer");
    ASSERT_TRUE(browser.click("#sheetPairNew"));
    ASSERT_TRUE(browser.waitFor("return !document.getElementById('pairView').hidden"
                                " && !document.getElementById('keypad').hidden"
                                " && !document.getElementById('pairBack').hidden"));
    ASSERT_TRUE(browser.click("#pairBack"));
    ASSERT_TRUE(deckShown(browser));
    EXPECT_TRUE(browser.execute(linkUp).get<bool>());
    EXPECT_EQ(browser.consoleErrors(), QStringList());
}

// A page without tiles says how they get there.
class BrowserDeckWithAnEmptyPage : public BrowserDeck {
protected:
    const char *document() const override
    {
        return R"({"decks":[{"id":"deck_e","name":"Later","icon":"code","tiles":[]}],
                   "activeDeckId":"deck_e","settings":{"macName":"Desk"}})";
    }
};

TEST_F(BrowserDeckWithAnEmptyPage, SaysHowToAddTiles)
{
    browser.navigate(deckUrl("#code=" + code));
    ASSERT_TRUE(browser.waitFor("return !document.getElementById('deckView').hidden"
                                " && document.querySelector('.empty-page') !== null"));
    EXPECT_EQ(browser.execute("return document.querySelector('.empty-page').textContent"),
              "No tiles on this page yet. Add them in Orvane on your computer: drag an action onto the phone there.");
    EXPECT_EQ(browser.execute("return document.getElementById('pageName').textContent"), "Later");
    ASSERT_TRUE(browser.screenshot(screenshotPath("web-deck-empty.png")));
    EXPECT_EQ(browser.consoleErrors(), QStringList());
}

// The same phone with the browser zoomed to 200 %: half the CSS pixels. Everything still
// fits across (no sideways scrolling), so the keypad and the tiles can all be reached.
class BrowserDeckAtDoubleZoom : public BrowserDeck {
protected:
    QSize viewport() const override { return {195, 422}; }
};

TEST_F(BrowserDeckAtDoubleZoom, KeypadAndDeckFitAcross)
{
    const char *fitsAcross = "return document.documentElement.scrollWidth <= window.innerWidth"
                             " && [...document.querySelectorAll(arguments[0])].every(e => {"
                             "   const r = e.getBoundingClientRect();"
                             "   return r.width > 0 && r.left >= 0 && r.right <= window.innerWidth; })";
    browser.navigate(deckUrl());
    ASSERT_TRUE(browser.waitFor("return document.querySelectorAll('button[data-digit]').length === 10"));
    EXPECT_EQ(browser.execute(fitsAcross, Json::array({"button[data-digit], .pin-box"})), true);
    ASSERT_TRUE(browser.screenshot(screenshotPath("web-keypad-zoom-200.png")));
    typeOnKeypad(browser, code);
    ASSERT_TRUE(deckShown(browser)) << browser.lastError.toStdString();
    EXPECT_EQ(browser.execute(fitsAcross, Json::array({"#pages .page:first-child .tile"})), true);
    EXPECT_EQ(browser.consoleErrors(), QStringList());
}

// The keypad, the deck and the sheet fit the screen upright and on its side, from a
// small phone up: every key, box and line lies inside the window with nothing to
// scroll to (on a wide one the keypad stands beside the boxes).
class BrowserDeckFits : public BrowserDeck, public ::testing::WithParamInterface<QSize> {
protected:
    QSize viewport() const override { return GetParam(); }
};

TEST_P(BrowserDeckFits, KeypadDeckAndSheetLieInsideTheWindow)
{
    const char *inside =
        "return [...document.querySelectorAll(arguments[0])].filter(e => {"
        "   if (e.closest('[hidden]')) return false;"
        "   const r = e.getBoundingClientRect();"
        "   return !(r.width > 0 && r.left >= 0 && r.top >= 0"
        "            && r.right <= window.innerWidth + 0.5 && r.bottom <= window.innerHeight + 0.5); })"
        " .map(e => (e.id || e.className || e.tagName) + ' ' + JSON.stringify(e.getBoundingClientRect()))";
    const QString suffix = QString("-%1x%2").arg(GetParam().width()).arg(GetParam().height());
    browser.navigate(deckUrl());
    ASSERT_TRUE(
        browser.waitFor("return document.getElementById('pairStatus').textContent === 'Enter code shown on Desk'"));
    const char *keypadParts = "#keypad button, .pin-box, #pairStatus, #pairHeading";
    EXPECT_EQ(browser.execute(inside, Json::array({keypadParts})), Json::array());
    EXPECT_EQ(browser.execute("return document.getElementById('pairView').scrollHeight"
                              " <= document.getElementById('pairView').clientHeight + 1"),
              true);
    if (GetParam().width() > GetParam().height()) {
        EXPECT_EQ(browser.execute("return document.querySelector('#keypad').getBoundingClientRect().left"
                                  " >= document.querySelector('#pinRow').getBoundingClientRect().right"),
                  true)
            << "the keypad beside the boxes";
    }
    EXPECT_GE(browser.execute("return document.querySelector(\"button[data-digit='5']\").getBoundingClientRect().width")
                  .get<double>(),
              40);
    ASSERT_TRUE(browser.screenshot(screenshotPath(("web-keypad" + suffix + ".png").toUtf8().constData())));

    typeOnKeypad(browser, code);
    ASSERT_TRUE(deckShown(browser)) << browser.lastError.toStdString();
    EXPECT_EQ(browser.execute(inside, Json::array({"#pages .page:first-child .tile, #statusDot"})), Json::array());
    ASSERT_TRUE(browser.screenshot(screenshotPath(("web-deck" + suffix + ".png").toUtf8().constData())));
    ASSERT_TRUE(browser.click("#statusDot"));
    ASSERT_TRUE(browser.waitFor("return document.getElementById('sheet').open"));
    spin(400ms);
    EXPECT_EQ(browser.execute(inside, Json::array({"#sheet .row, #sheetLinkButton, #sheetForget, .mac-card"})),
              Json::array());
    ASSERT_TRUE(browser.screenshot(screenshotPath(("web-sheet" + suffix + ".png").toUtf8().constData())));
    EXPECT_EQ(browser.consoleErrors(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Ways, BrowserDeckBothWays, ::testing::Values(QSize(390, 844), QSize(844, 390)),
                         [](const ::testing::TestParamInfo<QSize> &size) {
                             return size.param.width() > size.param.height() ? std::string("Landscape")
                                                                             : std::string("Portrait");
                         });

INSTANTIATE_TEST_SUITE_P(Sizes, BrowserDeckFits,
                         ::testing::Values(QSize(390, 844), QSize(844, 390), QSize(320, 480), QSize(480, 320)),
                         [](const ::testing::TestParamInfo<QSize> &size) {
                             return std::to_string(size.param.width()) + "x" + std::to_string(size.param.height());
                         });
namespace {

// The browser trusts this run's desktop certificate and no other: its public key's
// SHA-256, as `openssl` itself works it out of the file the desktop keeps.
class BrowserDeckOverHttps : public BrowserDeck {
protected:
    QStringList browserArguments() const override
    {
        QProcess openssl;
        openssl.start("bash",
                      {"-c",
                       "openssl x509 -in \"$0\" -pubkey -noout | openssl pkey -pubin -outform der"
                       " | openssl dgst -sha256 -binary | base64",
                       QDir(app.configDir).filePath("identity-certificate.pem")});
        openssl.waitForFinished(10000);
        spki = QString::fromLatin1(openssl.readAllStandardOutput()).trimmed();
        return {"--ignore-certificate-errors-spki-list=" + spki};
    }
    QString secureUrl(const QString &fragment = {}) const
    {
        return QString("https://127.0.0.1:%1/deck%2").arg(app.port()).arg(fragment);
    }
    mutable QString spki;
};

} // namespace

TEST_F(BrowserDeckOverHttps, PairsAndRunsOverHttpsAndItsTokenIsRefusedOverHttp)
{
    ASSERT_EQ(spki.size(), 44) << "a base64 SHA-256";
    browser.navigate(secureUrl("#code=" + code));
    ASSERT_TRUE(deckShown(browser)) << browser.lastError.toStdString();
    EXPECT_EQ(browser.execute("return location.protocol"), "https:");
    EXPECT_EQ(browser.execute("return window.isSecureContext"), true);
    ASSERT_TRUE(browser.click("[data-tile-id='tile_wait']"));
    const Json logged = savedRun(app, "tile_wait");
    ASSERT_TRUE(logged.is_object()) << app.savedDocument().dump();
    EXPECT_EQ(logged["status"], "success");
    EXPECT_FALSE(waitForToast(browser).isEmpty());
    ASSERT_TRUE(browser.screenshot(screenshotPath("web-deck-https.png")));
    const Json devices = app.savedDocument()["devices"];
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].value("encrypted", false), true) << devices.dump();

    // The screen too, read over https from the secure page.
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
        ASSERT_TRUE(browser.click("#statusDot"));
        ASSERT_TRUE(browser.waitFor("return document.getElementById('sheet').open"));
        ASSERT_TRUE(browser.click("#sheetScreen"));
        ASSERT_TRUE(browser.waitFor("return document.getElementById('screenImage').naturalWidth > 0", 20s));
        ASSERT_TRUE(browser.click("#screenClose"));
    }

    // The page's token, taken over to a plain link, is refused: it was handed out over TLS.
    const Json saved = browser.execute("return JSON.parse(localStorage.getItem('orvane.deck.pairing') || '{}')");
    const QString token = QString::fromStdString(saved.value("token", ""));
    ASSERT_EQ(token.size(), 43) << saved.dump();
    WsPeer plain;
    ASSERT_TRUE(plain.open(app.url()));
    ASSERT_TRUE(plain.next("hello"));
    plain.send(orvane::Msg::resume(token, {{"name", "Chrome"}, {"platform", "web"}}));
    const auto refused = plain.next("pairResult");
    ASSERT_TRUE(refused);
    EXPECT_EQ((*refused)["ok"], false);
    EXPECT_EQ(QString::fromStdString(refused->value("error", "")), orvane::kEncryptedPairing);

    // Over wss the same token is still good.
    WsPeer secure;
    QFile certificate(QDir(app.configDir).filePath("identity-certificate.pem"));
    ASSERT_TRUE(certificate.open(QIODevice::ReadOnly));
    secure.pin = QCryptographicHash::hash(QSslCertificate(certificate.readAll()).toDer(), QCryptographicHash::Sha256);
    ASSERT_TRUE(secure.open(QString("wss://127.0.0.1:%1").arg(app.port())));
    ASSERT_TRUE(secure.next("hello"));
    secure.send(orvane::Msg::resume(token, {{"name", "Chrome"}, {"platform", "web"}}));
    const auto back = secure.next("pairResult");
    ASSERT_TRUE(back);
    EXPECT_EQ((*back)["ok"], true) << back->dump();
    EXPECT_EQ(browser.consoleErrors(), QStringList());
}
