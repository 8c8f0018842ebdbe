#include "wayland_share_fixture.h"

#include "services/protocol.h"
#include "support/test_support.h"

#include <QDir>
#include <QDeadlineTimer>
#include <QFile>

using namespace std::chrono_literals;

namespace orvane::test {

WaylandShareSuite::Suite *WaylandShareSuite::suite = nullptr;

namespace {

// The desktop's decks: tiles that type, paste and take a screenshot, and two pages that
// follow an application (one by the installed application's name, one by its app id).
const char *kActionDocument = R"({"decks":[
  {"id":"deck_main","name":"Main","icon":"code","tiles":[
    {"id":"tile_hotkey","label":"Keys","icon":"keyboard","color":"blue","actionType":"hotkey",
     "actionConfig":{"hotkeyKey":"k","hotkeyCtrl":true,"hotkeyShift":true},"position":0},
    {"id":"tile_snippet","label":"Paste","icon":"content_paste","color":"teal","actionType":"snippet",
     "actionConfig":{"text":"Snippet ✓ é € Ünïcödé"},"position":1},
    {"id":"tile_shot","label":"Shot","icon":"photo_camera","color":"amber","actionType":"screenshot",
     "actionConfig":{},"position":2}]},
  {"id":"deck_notes","name":"Notes","icon":"code","targetApp":"Test Notes","tiles":[]},
  {"id":"deck_window","name":"Window","icon":"code","targetApp":"org.orvane.TestWindow","tiles":[]}
],"activeDeckId":"deck_main","settings":{"macName":"Desk"}})";

void writeFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
}

} // namespace

WaylandTestWindow::WaylandTestWindow(const WaylandSession &session, const QString &appId)
    : m_process(session.spawn(ORVANE_WL_TEST_WINDOW, {"--app-id", appId}))
{}

WaylandTestWindow::~WaylandTestWindow()
{
    m_process->closeWriteChannel(); // the window quits at the end of its input
    if (!m_process->waitForFinished(3000)) {
        m_process->kill();
        m_process->waitForFinished(2000);
    }
}

void WaylandTestWindow::read()
{
    while (m_process->canReadLine())
        m_lines.append(QString::fromUtf8(m_process->readLine()).trimmed());
}

bool WaylandTestWindow::waitShown()
{
    return waitUntil(
               [&] {
                   read();
                   return !lines("SHOWN").isEmpty() || m_process->state() == QProcess::NotRunning;
               },
               10s)
        && !lines("SHOWN").isEmpty();
}

bool WaylandTestWindow::setColour(QRgb colour)
{
    const QString hex = QColor(colour).name().mid(1);
    m_process->write(("color " + hex + "\n").toLatin1());
    return waitUntil([&] {
        read();
        return m_lines.contains("PAINTED " + hex);
    });
}

QStringList WaylandTestWindow::lines(const QString &prefix)
{
    read();
    QStringList found;
    for (const QString &line : m_lines)
        if (line.startsWith(prefix))
            found.append(line);
    return found;
}

QString WaylandTestWindow::typed()
{
    QString text;
    for (const QString &line : lines("TEXT "))
        text += QString::fromUtf8(QByteArray::fromHex(line.mid(5).toLatin1()));
    return text;
}

QStringList WaylandTestWindow::pasted()
{
    QStringList texts;
    for (const QString &line : lines("PASTE "))
        texts.append(QString::fromUtf8(QByteArray::fromHex(line.mid(6).toLatin1())));
    return texts;
}

void WaylandTestWindow::forget()
{
    read();
    m_lines.clear();
}

QString WaylandTestWindow::errors() { return QString::fromUtf8(m_process->readAllStandardError()); }

void WaylandShareSuite::startSuite(WaylandSession::Compositor compositor)
{
    suite = new Suite;
    QString why;
    suite->session = WaylandSession::start(compositor, &why);
    if (!suite->session) {
        // A compositor that is not installed skips; one that fails to start fails.
        (why.contains("is not installed") ? suite->skipped : suite->failed) = why;
        return;
    }
    suite->window = std::make_unique<WaylandTestWindow>(*suite->session);
    if (!suite->window->waitShown()) {
        suite->failed = "the test window did not show: " + suite->window->errors();
        return;
    }
    suite->desktop = std::make_unique<OrvaneProcess>(suite->session->ownedFolder("desktop-config"));
    suite->desktop->launcher = suite->session->launcher();
    suite->desktop->program = suite->session->reachable(ORVANE_EXE);
    suite->desktop->environment = suite->session->environment();
    suite->desktop->writeDocument(QString::fromUtf8(kActionDocument));
    // Screenshots go to a folder of the session (xdg-user-dir reads user-dirs.dirs); the
    // installed applications are one: "Test Notes", app id org.orvane.TestNotes.
    suite->desktopFolder = suite->session->ownedFolder("Desktop");
    writeFile(suite->session->environment().value("XDG_CONFIG_HOME") + "/user-dirs.dirs",
              "XDG_DESKTOP_DIR=\"" + suite->desktopFolder.toUtf8() + "\"\n");
    const QString data = suite->session->ownedFolder("data");
    QDir().mkpath(data + "/applications");
    writeFile(data + "/applications/org.orvane.TestNotes.desktop",
              "[Desktop Entry]\nType=Application\nName=Test Notes\nExec=true\n");
    suite->desktop->environment.insert("XDG_DATA_HOME", data);
    suite->session->ownedFolder("desktop-config"); // the files above become the session user's
    suite->session->ownedFolder("data");
    if (!suite->desktop->start({"--headless", "--pair"})) {
        suite->failed = "the desktop did not start: " + suite->desktop->errors();
        return;
    }
    suite->phone = std::make_unique<WsPeer>();
    if (!suite->phone->open(suite->desktop->url()) || !suite->phone->next("hello")) {
        suite->failed = "no link to the desktop";
        return;
    }
    const auto paired = pairWithCode(*suite->phone, suite->desktop->nextPairingCode());
    if (!paired.is_object() || paired["ok"] != true)
        suite->failed = "the phone did not pair";
}

void WaylandShareSuite::stopSuite()
{
    if (!suite)
        return;
    suite->phone.reset();
    if (suite->desktop)
        suite->desktop->stop();
    suite->desktop.reset();
    suite->window.reset();
    suite->session.reset();
    delete suite;
    suite = nullptr;
}

void WaylandShareSuite::SetUp()
{
    ASSERT_NE(suite, nullptr);
    if (!suite->skipped.isEmpty())
        GTEST_SKIP() << suite->skipped.toStdString();
    ASSERT_TRUE(suite->failed.isEmpty()) << suite->failed.toStdString();
    suite->window->forget();
}

std::optional<nlohmann::ordered_json> WaylandShareSuite::runTile(const QString &tileId, std::chrono::milliseconds limit)
{
    static int request = 0;
    const QString id = QStringLiteral("req-%1").arg(++request);
    nlohmann::ordered_json tile;
    const auto document = nlohmann::ordered_json::parse(kActionDocument);
    for (const auto &deck : document["decks"])
        for (const auto &t : deck["tiles"])
            if (t["id"] == tileId.toStdString())
                tile = t;
    suite->phone->send(Msg::run(id, tile));
    QDeadlineTimer deadline(limit);
    while (!deadline.hasExpired()) {
        const auto result = suite->phone->next("result", std::chrono::milliseconds(deadline.remainingTime()));
        if (result && (*result)["requestId"] == id.toStdString())
            return result;
    }
    return std::nullopt;
}

std::optional<ShareRun> WaylandShareSuite::startShare(std::chrono::milliseconds limit)
{
    suite->phone->send(Msg::requestScreenShare());
    const auto started = suite->phone->next("screenShareStarted", limit);
    if (!started)
        return std::nullopt;
    return ShareRun{(*started)["port"].get<int>(),
                    QSize((*started)["width"].get<int>(), (*started)["height"].get<int>())};
}

bool WaylandShareSuite::stopShare()
{
    suite->phone->send(Msg::stopScreenShare());
    return suite->phone->next("screenShareStopped", 10s).has_value();
}

bool WaylandShareSuite::near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

QRect WaylandShareSuite::areaOf(const QImage &frame, QRgb colour)
{
    // Rows and columns where most pixels carry the colour: edges blur in a JPEG.
    int left = frame.width(), right = -1, top = frame.height(), bottom = -1;
    for (int y = 0; y < frame.height(); y += 2)
        for (int x = 0; x < frame.width(); x += 2)
            if (near(frame.pixel(x, y), colour)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace orvane::test
