// The custom painters, drawn into images and read back pixel by pixel.
#include "ui/desktop/shell/dashed_border_painter.h"
#include "ui/tiles/pattern_painter.h"
#include "ui/desktop/pairing/qr_code_item.h"
#include "ui/phone/pairing/scanner_overlay_painter.h"

#include <QImage>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>

using namespace orvane::ui;

namespace {

QImage paintInto(QSize size, const std::function<void(QPainter &)> &paint)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter);
    painter.end();
    return image;
}

bool inked(const QImage &image, int x, int y) { return qAlpha(image.pixel(x, y)) > 100; }

} // namespace

TEST(DashedBorderPainter, DrawsDashesAlongTheOutlineOnly)
{
    const QImage image = paintInto({200, 40}, [](QPainter &p) { paintDashedBorder(p, {200, 40}, Qt::white); });
    // Along the straight top edge, runs of ink alternate with gaps of about 4 px.
    int switches = 0;
    bool previous = inked(image, 20, 0);
    for (int x = 21; x < 180; ++x) {
        const bool now = inked(image, x, 0) || inked(image, x, 1);
        switches += now != previous;
        previous = now;
    }
    EXPECT_GE(switches, 30) << "dash every 8 px over 160 px";
    EXPECT_LE(switches, 45);
    EXPECT_FALSE(inked(image, 100, 20)) << "the inside stays clear";
}

TEST(PatternPainter, DrawsEachKindWhereItBelongs)
{
    struct Case {
        int kind;
        QPoint inkedAt;
        QPoint clearAt;
    };
    const Case cases[] = {
        {0, {16, 16}, {10, 10}}, // dot centred at (16, 16); nothing between dots
        {1, {28, 20}, {22, 20}}, // diagonals start at x = -64, -52, …, 8: that one passes (28, 20)
        {2, {16, 7}, {8, 8}},    // grid line at x = 16
        {3, {8, 8}, {16, 16}},   // cross centred at (8, 8)
        {4, {30, 12}, {30, 6}},  // horizontal line at y = 12
        {5, {12, 30}, {6, 30}},  // vertical line at x = 12
        {7, {28, 20}, {22, 20}}, // kinds wrap around: 7 is diagonals
    };
    for (const Case &c : cases) {
        const QImage image = paintInto({64, 64}, [&](QPainter &p) { paintPattern(p, {64, 64}, c.kind, Qt::black); });
        EXPECT_TRUE(inked(image, c.inkedAt.x(), c.inkedAt.y())) << "kind " << c.kind;
        EXPECT_FALSE(inked(image, c.clearAt.x(), c.clearAt.y())) << "kind " << c.kind;
    }
}

TEST(ScannerOverlayPainter, DimsAllButTheWindowAndMarksItsCorners)
{
    const QRectF window(50, 50, 200, 200);
    const QImage image = paintInto({300, 300}, [&](QPainter &p) { paintScannerOverlay(p, {300, 300}, window); });
    EXPECT_EQ(qAlpha(image.pixel(10, 10)), 0x99) << "outside: black at 60 %";
    EXPECT_EQ(qAlpha(image.pixel(150, 150)), 0) << "the window is clear";
    EXPECT_EQ(qAlpha(image.pixel(52, 52)), 0x99) << "the rounded corner is outside the window";
    // A bracket runs along the left edge between 24 and 32 below the corner.
    const QRgb bracket = image.pixel(50, 50 + 28);
    EXPECT_GT(qGreen(bracket), 150);
    EXPECT_GT(qBlue(bracket), 150);
    EXPECT_LT(qRed(bracket), 100);
    EXPECT_EQ(qAlpha(image.pixel(150, 47)), 0x99) << "no bracket along the middle of an edge";
}

TEST(QrCodeItem, EncodesTextWithFinderPatterns)
{
    const QrMatrix m = encodeQr("orvane://pair?host=127.0.0.1&port=53117&code=123456");
    ASSERT_GE(m.size, 21);
    // Each corner but the bottom-right holds a finder: a dark 7 × 7 ring.
    for (const QPoint corner : {QPoint(0, 0), QPoint(m.size - 7, 0), QPoint(0, m.size - 7)}) {
        for (int i = 0; i < 7; ++i) {
            EXPECT_TRUE(m.dark(corner.x() + i, corner.y()));
            EXPECT_TRUE(m.dark(corner.x(), corner.y() + i));
        }
        EXPECT_FALSE(m.dark(corner.x() + 1, corner.y() + 1));
        EXPECT_TRUE(m.dark(corner.x() + 3, corner.y() + 3));
    }
    EXPECT_EQ(encodeQr("").size, 0);
}
