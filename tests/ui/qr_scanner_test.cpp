// The QR scanner's frame path, fed the way the camera feeds it (frames set on the
// video sink): codes inside the window are read, codes outside it are not, frames
// that arrive while one is decoded are dropped, and what is read reaches the
// pairing entry, which takes pairing links and six-digit codes only.
#include "phone_entry_fixture.h"
#include "ui/desktop/pairing/qr_code_item.h"
#include "ui/phone/pairing/qr_scanner.h"
#include "ui/phone/pairing/scanner_window.h"

#include <QPainter>
#include <QSignalSpy>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>
#include <gtest/gtest.h>
#include <cstring>

using namespace orvane;
using namespace orvane::test;

namespace {

const QSizeF kScreen(390, 844);
const QSize kFrame(640, 480);

// A camera picture: grey, with the QR code of `text` centred on `centre`.
QImage pictureWith(const QString &text, QPoint centre)
{
    QImage picture(kFrame, QImage::Format_ARGB32);
    picture.fill(QColor(128, 128, 128));
    const ui::QrMatrix qr = ui::encodeQr(text);
    constexpr int modulePixels = 3;
    const int side = (qr.size + 2 * ui::kQuietModules) * modulePixels;
    QPainter painter(&picture);
    const QRect area(centre - QPoint(side / 2, side / 2), QSize(side, side));
    painter.fillRect(area, Qt::white);
    for (int y = 0; y < qr.size; ++y)
        for (int x = 0; x < qr.size; ++x)
            if (qr.dark(x, y))
                painter.fillRect(area.x() + (x + ui::kQuietModules) * modulePixels,
                                 area.y() + (y + ui::kQuietModules) * modulePixels, modulePixels, modulePixels,
                                 Qt::black);
    return picture;
}

QVideoFrame bgraFrame(const QImage &picture)
{
    QVideoFrame frame(QVideoFrameFormat(picture.size(), QVideoFrameFormat::Format_BGRA8888));
    frame.map(QVideoFrame::WriteOnly);
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(frame.bits(0) + y * frame.bytesPerLine(0), argb.constScanLine(y), size_t(picture.width()) * 4);
    frame.unmap();
    return frame;
}

// What most cameras deliver: a Y plane, then interleaved chroma at half size.
QVideoFrame nv12Frame(const QImage &picture)
{
    QVideoFrame frame(QVideoFrameFormat(picture.size(), QVideoFrameFormat::Format_NV12));
    frame.map(QVideoFrame::WriteOnly);
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(frame.bits(0) + y * frame.bytesPerLine(0), grey.constScanLine(y), size_t(picture.width()));
    std::memset(frame.bits(1), 128, size_t(frame.bytesPerLine(1)) * size_t(picture.height() / 2));
    frame.unmap();
    return frame;
}

struct ScannerRig {
    ScannerRig()
    {
        scanner.setVideoSink(&sink);
        scanner.setViewSize(kScreen);
        QObject::connect(&scanner, &ui::QrScanner::detected, [this](const QString &text) { texts.append(text); });
    }
    // Sets the frame on the sink and waits for its decode.
    bool feed(const QVideoFrame &frame)
    {
        QSignalSpy decoded(&scanner, &ui::QrScanner::frameDecoded);
        sink.setVideoFrame(frame);
        return decoded.wait(10000);
    }
    QVideoSink sink;
    ui::QrScanner scanner;
    QStringList texts;
};

QPoint windowCentreInFrame() { return ui::windowInFrame(ui::scannerWindow(kScreen), kScreen, kFrame).center(); }

} // namespace

TEST(QrScanner, ReadsCodesInsideTheWindowOnly)
{
    EXPECT_FALSE(ui::QrScanner().cameraFound()) << "the test machine has no camera";
    const QRect window = ui::windowInFrame(ui::scannerWindow(kScreen), kScreen, kFrame);
    ASSERT_FALSE(window.isEmpty());
    const QString link = "orvane://pair?host=127.0.0.1&port=6000&code=482913";
    struct Case {
        const char *name;
        QString text;
        QPoint centre;
        bool nv12;
        QString expected;
    };
    const Case cases[] = {
        {"pairing link, BGRA", link, window.center(), false, link},
        {"pairing link, NV12", link, window.center(), true, link},
        {"six digits", "482913", window.center(), true, "482913"},
        {"any other text is handed on too", "hello", window.center(), false, "hello"},
        {"left of the window", link, QPoint(60, 240), false, ""},
        {"below the window", "482913", QPoint(window.center().x(), 440), true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScannerRig rig;
        const QImage picture = pictureWith(c.text, c.centre);
        ASSERT_TRUE(rig.feed(c.nv12 ? nv12Frame(picture) : bgraFrame(picture)));
        EXPECT_EQ(rig.texts, c.expected.isEmpty() ? QStringList() : QStringList{c.expected});
    }
}

TEST(QrScanner, DropsFramesWhileOneIsDecoded)
{
    ScannerRig rig;
    QSignalSpy decoded(&rig.scanner, &ui::QrScanner::frameDecoded);
    // Each frame its own, as a camera's are (the sink ignores the frame it already has).
    const QImage picture = pictureWith("482913", windowCentreInFrame());
    constexpr int fed = 40;
    QList<QVideoFrame> frames;
    for (int i = 0; i < fed; ++i)
        frames.append(bgraFrame(picture));
    for (const QVideoFrame &frame : frames)
        rig.sink.setVideoFrame(frame); // without waiting for anyone
    ASSERT_TRUE(waitUntil([&] { return decoded.count() >= 1 && !rig.scanner.busy(); }));
    spin(std::chrono::milliseconds(100));
    EXPECT_LT(rig.scanner.framesTaken(), fed);
    EXPECT_EQ(decoded.count(), rig.scanner.framesTaken()) << "every frame taken is decoded to the end";
    EXPECT_EQ(rig.texts.size(), decoded.count());
}

TEST(QrScanner, WhatItReadsPairsThroughTheEntry)
{
    PhoneEntryFixture f;
    f.entry.showCodeEntry();
    f.entry._startScanner();
    ScannerRig rig;
    QObject::connect(&rig.scanner, &ui::QrScanner::detected, &f.entry, &ui::PhonePairingEntry::_onQRCodeScanned);
    const QPoint centre = windowCentreInFrame();

    for (const QString other : {"hello", "12345", "https://example.com/pair?code=123456"}) {
        ASSERT_TRUE(rig.feed(bgraFrame(pictureWith(other, centre))));
        EXPECT_TRUE(f.entry.scanning()) << other.toStdString();
    }
    // The same link seen in several frames in a row pairs once.
    const QString link =
        QString("orvane://pair?host=127.0.0.1&port=%1&code=%2").arg(f.desktop->serverPort).arg(f.desktopCode());
    const QImage picture = pictureWith(link, centre);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(rig.feed(nv12Frame(picture)));
    EXPECT_EQ(rig.texts.size(), 6);
    EXPECT_FALSE(f.entry.scanning());
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(f.pairedCount, 1);
    EXPECT_TRUE(f.toasts.isEmpty());
    EXPECT_EQ(f.desktop->devices.size(), 1);
}
