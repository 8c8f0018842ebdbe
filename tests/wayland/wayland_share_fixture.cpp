#include "wayland_share_fixture.h"

#include "services/protocol.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>

using namespace std::chrono_literals;

namespace orvane::test {

WaylandShareSuite::Suite *WaylandShareSuite::suite = nullptr;

WaylandTestWindow::WaylandTestWindow(const WaylandSession &session)
    : m_process(session.spawn(ORVANE_WL_TEST_WINDOW, {}))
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
