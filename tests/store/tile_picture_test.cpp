// Tile pictures from a picked file: GIFs kept byte for byte, other pictures turned
// upright, cropped to their centre square and made a 128 × 128 JPEG (a camera's
// photo too), anything else refused.
#include "store/tile_picture.h"
#include "support/printers.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace orvane;

namespace {

// Encodes in memory: the buffer writes straight into `bytes`. A failed save is recorded with
// EXPECT, since ASSERT cannot be used in a function that returns a value.
QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes;
}

QImage solid(QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Two colours side by side: left red, right blue.
QImage leftRedRightBlue()
{
    // Twice as wide as high, so a quarter turn gives 16 × 32 with one colour above the other.
    QImage image(32, 16, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            image.setPixelColor(x, y, Qt::red);
    return image;
}

// The JPEG with an Exif APP1 segment saying "rotate 90° clockwise to show" (Orientation 6).
QByteArray withExifOrientation6(const QByteArray &jpeg)
{
    // The explicit length is needed because the data contains zero bytes; read as a C string it
    // would end after "MM". The parts add up to 8 + 2 + 12 + 4 = 26.
    const QByteArray tiff("MM\0\x2a\0\0\0\x08"                 // big-endian TIFF header, first IFD at 8
                          "\0\x01"                             // one entry
                          "\x01\x12\0\x03\0\0\0\x01\0\x06\0\0" // Orientation, SHORT, 1, value 6
                          "\0\0\0\0",                          // no next IFD
                          26);
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    // A JPEG segment length counts its own two bytes but not the marker: 6 + 26 + 2 = 34, written
    // high byte first as 0x00 0x22.
    const int length = int(payload.size()) + 2;
    QByteArray app1("\xff\xe1", 2);
    app1.append(char(length >> 8)).append(char(length & 0xff)).append(payload);
    return jpeg.left(2) + app1 + jpeg.mid(2); // right after SOI
}

// A camera-sized JPEG over the 2 MB that is stored as it is: noise keeps it large.
QByteArray largePhoto()
{
    QImage image(2400, 1800, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            line[x] = 0xff000000u | (seed >> 8);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "jpeg", 95));
    return bytes;
}

// Three bands across the long side: red, green, blue.
QImage threeBands(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    const bool wide = size.width() >= size.height();
    const int length = wide ? size.width() : size.height();
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const int band = (wide ? x : y) * 3 / length;
            image.setPixelColor(x, y, band == 0 ? Qt::red : band == 1 ? Qt::green : Qt::blue);
        }
    return image;
}

// A 1 × 1 GIF89a.
const QByteArray kGif("GIF89a\x01\0\x01\0\x80\0\0\xff\xff\xff\0\0\0!\xf9\x04\x01\0\0\0\0,\0\0\0\0\x01\0\x01\0\0\x02\x02"
                      "D\x01\0;",
                      43);

// Compares channel by channel, because JPEG is lossy and even a solid colour can come back
// slightly changed. Pure red and pure blue differ by 255 in two channels, so the tolerances used
// here cannot confuse them.
bool near(QColor a, QColor b, int tolerance = 16)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// Detects the format from the content rather than assuming JPEG, so callers can check it.
// QImageReader does not apply Exif orientation by default, so the pixels are seen as stored.
// Undecodable bytes give a null image, which then fails the callers' size checks.
QImage decodedJpeg(const QByteArray &bytes, QByteArray *format = nullptr)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (format)
        *format = reader.format();
    return reader.read();
}

// Jpeg128 is a re-encoded 128 × 128 JPEG, Unchanged the very same bytes, and Refused an error with
// no bytes.
enum class Expect { Jpeg128, Unchanged, Refused };

// One input and its expected outcome. The path is only a name handed over with the bytes; no such
// file has to exist.
struct Case {
    const char *name;
    QString path;
    QByteArray bytes;
    Expect expect;
    QString error = {}; // for Refused: the exact text, or empty for any
};

} // namespace

TEST(TilePicture, DecidesByEndingAndContent)
{
    const QByteArray png = encoded(solid({300, 200}, Qt::darkCyan), "png");
    const QByteArray exactlyTheLimit = kGif + QByteArray(TilePictureLimits::kMaxBytes - kGif.size(), '\0');
    const QByteArray overTheLimit = exactlyTheLimit + '\0';
    const QByteArray photo = largePhoto();
    ASSERT_GT(photo.size(), TilePictureLimits::kMaxBytes);
    const Case cases[] = {
        {"png", "/home/u/tile.png", png, Expect::Jpeg128},
        {"picture named oddly is still decoded", "/home/u/photo.dat", png, Expect::Jpeg128},
        {"bmp", "/home/u/tile.bmp", encoded(solid({7, 3}, Qt::yellow), "bmp"), Expect::Jpeg128},
        {"gif kept", "/home/u/anim.gif", kGif, Expect::Unchanged},
        {"upper-case GIF kept", "/home/u/ANIM.GIF", kGif, Expect::Unchanged},
        {"mixed-case Gif kept", "/home/u/anim.Gif", kGif, Expect::Unchanged},
        {"gif not at the end is decoded", "/home/u/anim.gif.png", kGif, Expect::Jpeg128},
        {"gif at the limit kept", "/home/u/big.gif", exactlyTheLimit, Expect::Unchanged},
        {"gif over the limit", "/home/u/big.gif", overTheLimit, Expect::Refused, kPictureTooLarge},
        {"photo past the limit of what is stored as it is, scaled first", "/home/u/photo.jpg", photo, Expect::Jpeg128},
        {"picture past the photo limit", "/home/u/big.png", QByteArray(TilePictureLimits::kMaxSourceBytes + 1, '\0'),
         Expect::Refused, kPhotoTooLarge},
        {"text", "/home/u/notes.txt", "just some words, no picture\n", Expect::Refused},
        {"text named png", "/home/u/notes.png", "just some words, no picture\n", Expect::Refused},
        {"empty", "/home/u/empty.jpg", QByteArray(), Expect::Refused},
        {"cut-off png", "/home/u/cut.png", png.left(40), Expect::Refused},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TilePicture picture = prepareTilePicture(c.path, c.bytes);
        switch (c.expect) {
        case Expect::Jpeg128: {
            ASSERT_TRUE(picture.ok()) << picture.error.toStdString();
            QByteArray format;
            const QImage image = decodedJpeg(picture.bytes, &format);
            EXPECT_EQ(format, "jpeg");
            EXPECT_EQ(image.size(), QSize(128, 128));
            break;
        }
        case Expect::Unchanged:
            ASSERT_TRUE(picture.ok()) << picture.error.toStdString();
            EXPECT_TRUE(picture.bytes == c.bytes);
            break;
        case Expect::Refused:
            EXPECT_FALSE(picture.ok());
            EXPECT_TRUE(picture.bytes.isEmpty());
            if (!c.error.isEmpty()) {
                EXPECT_EQ(picture.error, c.error);
            }
            break;
        }
    }
}

TEST(TilePicture, ScalesWithHardEdges)
{
    // Scaled to 128 × 128, each source pixel becomes a 64 × 64 block.
    QImage quadrants(2, 2, QImage::Format_RGB32);
    quadrants.setPixelColor(0, 0, Qt::red);
    quadrants.setPixelColor(1, 0, Qt::green);
    quadrants.setPixelColor(0, 1, Qt::blue);
    quadrants.setPixelColor(1, 1, Qt::white);
    const TilePicture picture = prepareTilePicture("quad.png", encoded(quadrants, "png"));
    ASSERT_TRUE(picture.ok()) << picture.error.toStdString();
    const QImage tile = decodedJpeg(picture.bytes);
    ASSERT_EQ(tile.size(), QSize(128, 128));

    // Each quadrant is one solid colour: a smooth scale would blend them over the
    // whole tile. The two pixels either side of the middle are left out, where the
    // JPEG decoder's chroma upsampling softens any colour edge.
    const QColor expected[2][2] = {{Qt::red, Qt::green}, {Qt::blue, Qt::white}};
    // Leaves out 62 to 65, two on each side of the edge between 63 and 64.
    auto nearMiddle = [](int v) { return v >= 62 && v < 66; };
    int off = 0;
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            // Dividing by 64 picks the quadrant, row first: x = 70, y = 10 gives expected[0][1],
            // green. Misses are counted, so a bad scale yields one failure instead of thousands.
            if (!nearMiddle(x) && !nearMiddle(y) && !near(tile.pixelColor(x, y), expected[y / 64][x / 64])) {
                ++off;
            }
        }
    }
    EXPECT_EQ(off, 0) << "pixels away from their quadrant's colour";
}

TEST(TilePicture, NonSquarePicturesAreCroppedToFill)
{
    // Whatever the shape and size, the tile shows the middle band only: squashed,
    // the outer bands would show at its edges.
    for (const QSize size : {QSize(300, 100), QSize(90, 270), QSize(3000, 1000), QSize(60, 20)}) {
        SCOPED_TRACE(QString("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        const TilePicture picture = prepareTilePicture("bands.png", encoded(threeBands(size), "png"));
        ASSERT_TRUE(picture.ok()) << picture.error.toStdString();
        const QImage tile = decodedJpeg(picture.bytes);
        ASSERT_EQ(tile.size(), QSize(128, 128));
        for (const QPoint at : {QPoint(3, 3), QPoint(124, 3), QPoint(3, 124), QPoint(124, 124), QPoint(64, 64)})
            EXPECT_TRUE(near(tile.pixelColor(at), Qt::green, 48))
                << at.x() << "," << at.y() << " " << tile.pixelColor(at).name().toStdString();
    }
}

TEST(TilePicture, ExifOrientationIsApplied)
{
    const QByteArray rotated = withExifOrientation6(encoded(leftRedRightBlue(), "jpeg"));
    {
        QBuffer buffer;
        buffer.setData(rotated);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        // Checks the handmade segment first. If Qt did not see the orientation, the colour checks
        // below would say nothing about prepareTilePicture.
        ASSERT_EQ(reader.transformation(), QImageIOHandler::TransformationRotate90) << "the fixture's Exif segment";
    }

    const TilePicture picture = prepareTilePicture("photo.jpg", rotated);
    ASSERT_TRUE(picture.ok()) << picture.error.toStdString();
    const QImage tile = decodedJpeg(picture.bytes);
    ASSERT_EQ(tile.size(), QSize(128, 128));
    // Turned clockwise, the left (red) half is on top.
    EXPECT_TRUE(near(tile.pixelColor(20, 20), Qt::red, 40)) << tile.pixelColor(20, 20).name().toStdString();
    // This corner and the next one tell the turn apart: unrotated, the top right would be blue and
    // the bottom left red. All four points lie 44 pixels or so from the colour edge at mid-height,
    // clear of its blur.
    EXPECT_TRUE(near(tile.pixelColor(108, 20), Qt::red, 40)) << tile.pixelColor(108, 20).name().toStdString();
    EXPECT_TRUE(near(tile.pixelColor(20, 108), Qt::blue, 40)) << tile.pixelColor(20, 108).name().toStdString();
    EXPECT_TRUE(near(tile.pixelColor(108, 108), Qt::blue, 40)) << tile.pixelColor(108, 108).name().toStdString();
}

TEST(TilePicture, ReadsTheFileAndRefusesLargeOnesUnread)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto write = [&](const QString &name, const QByteArray &bytes, qint64 size = -1) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        if (size >= 0) {
            file.resize(size); // sparse: the test itself stays small
        }
        return file.fileName();
    };

    const TilePicture png = readTilePicture(write("tile.png", encoded(solid({40, 40}, Qt::red), "png")));
    ASSERT_TRUE(png.ok()) << png.error.toStdString();
    EXPECT_EQ(decodedJpeg(png.bytes).size(), QSize(128, 128));

    const TilePicture gif = readTilePicture(write("anim.GIF", kGif));
    ASSERT_TRUE(gif.ok()) << gif.error.toStdString();
    EXPECT_TRUE(gif.bytes == kGif);

    const TilePicture photo = readTilePicture(write("camera.JPG", largePhoto()));
    ASSERT_TRUE(photo.ok()) << photo.error.toStdString();
    EXPECT_EQ(decodedJpeg(photo.bytes).size(), QSize(128, 128));

    const TilePicture huge = readTilePicture(write("huge.png", encoded(solid({8, 8}, Qt::red), "png"), 64 << 20));
    EXPECT_EQ(huge.error, kPhotoTooLarge);
    EXPECT_TRUE(huge.bytes.isEmpty());
    const TilePicture bigGif = readTilePicture(write("big.gif", kGif, 3 << 20));
    EXPECT_EQ(bigGif.error, kPictureTooLarge);
    EXPECT_TRUE(bigGif.bytes.isEmpty());

    const TilePicture missing = readTilePicture(dir.filePath("gone.png"));
    EXPECT_FALSE(missing.ok());
    EXPECT_TRUE(missing.bytes.isEmpty());
}

TEST(TilePicture, StoredUnderItsKeyBesideTheOtherSettings)
{
    // Holds a zero byte and bytes that are not valid UTF-8, so treating the picture as text would
    // damage it; the length 12 keeps the zero from ending it.
    const QByteArray picture("\x89PNG\xff\x00 bytes", 12);
    const std::string base64 = picture.toBase64().toStdString();
    struct ConfigCase {
        const char *name;
        Json before;
        Json after;
    };
    const ConfigCase cases[] = {
        {"added", Json{{"url", "https://example.org"}},
         Json{{"url", "https://example.org"}, {kCustomImageKey, base64}}},
        {"replaced in place", Json{{"command", "ls"}, {kCustomImageKey, "b2xk"}, {"cwd", "/tmp"}},
         Json{{"command", "ls"}, {kCustomImageKey, base64}, {"cwd", "/tmp"}}},
        {"from no settings", Json(), Json{{kCustomImageKey, base64}}},
    };
    for (const ConfigCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing the dumped text makes the order in which the keys are written count too.
        EXPECT_EQ(withCustomImage(c.before, picture).dump(), c.after.dump());
    }
    EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(base64)), picture) << "standard Base64";
}

// What a phone keeps of the pictures a desktop sends: none over the bound for one,
// and, in deck order, only as many as fit the bound for all.
TEST(TilePicture, APhoneKeepsThePicturesThatFitItsBudget)
{
    struct Case {
        const char *name;
        QList<int> sizes; // of each tile's picture, in deck order; 0 for none
        QList<bool> kept;
    };
    const Case cases[] = {
        {"all fit", {4, 3, 0, 3}, {true, true, false, true}},
        {"one too large for itself", {4, 5, 4}, {true, false, true}},
        {"the budget runs out in order", {4, 4, 4, 2, 1}, {true, true, false, true, false}},
    };
    for (const Case &c : cases) {
        // The tiles in two decks, the first two in the first.
        QList<Deck> decks(2);
        for (qsizetype i = 0; i < c.sizes.size(); ++i) {
            Tile tile;
            tile.actionConfig = {{"ms", 1}};
            if (c.sizes[i])
                tile.actionConfig[kCustomImageKey] = std::string(std::size_t(c.sizes[i]), 'A');
            decks[i < 2 ? 0 : 1].tiles.append(tile);
        }
        const qsizetype dropped = dropPicturesBeyond(decks, /*perPicture=*/4, /*total=*/10);
        QList<bool> kept;
        for (const Deck &deck : std::as_const(decks))
            for (const Tile &tile : deck.tiles) {
                kept.append(tile.actionConfig.contains(kCustomImageKey));
                EXPECT_EQ(tile.actionConfig["ms"], 1) << c.name << ": the other settings stay";
            }
        EXPECT_EQ(kept, c.kept) << c.name;
        qsizetype expectedDropped = 0;
        for (qsizetype i = 0; i < c.sizes.size(); ++i)
            expectedDropped += c.sizes[i] && !c.kept[i];
        EXPECT_EQ(dropped, expectedDropped) << c.name;
    }
}
