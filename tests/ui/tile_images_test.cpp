// Tiles' custom pictures: decoded once per content across "deckSync"s, dropped when
// no deck uses them, and whatever the link sends gives a bounded picture or none.
#include "ui/bridge/slot_list_model.h"
#include "ui/tiles/tile_image_cache.h"
#include "ui/tiles/tile_image_decoder.h"
#include "ui/tiles/tile_image_key.h"
#include "ui/tiles/tile_image_provider.h"
#include "ui/tiles/tile_image_tracker.h"
#include "ui_fixture.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>

using namespace orvane;
using namespace orvane::ui;
using orvane::test::UiStoreFixture;

namespace {

std::string pictureBase64(QSize size, const char *format, QColor color = Qt::darkCyan)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toBase64().toStdString();
}

// A BMP whose header declares a picture far larger than its few bytes of data.
std::string absurdBmpBase64()
{
    QByteArray bmp(54 + 16, '\0');
    auto put32 = [&](int at, quint32 v) { qToLittleEndian(v, bmp.data() + at); };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, quint32(bmp.size()));
    put32(10, 54);                                 // pixel data offset
    put32(14, 40);                                 // info header size
    put32(18, 100000);                             // width
    put32(22, 100000);                             // height
    qToLittleEndian(quint16(1), bmp.data() + 26);  // planes
    qToLittleEndian(quint16(24), bmp.data() + 28); // bits per pixel
    return bmp.toBase64().toStdString();
}

struct DecodeCase {
    const char *name;
    std::string base64;
    QSize expected; // invalid: a null image
};

std::vector<DecodeCase> decodeCases()
{
    const std::string text = QByteArray("a tile label, not a picture").toBase64().toStdString();
    const std::string svg =
        QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>)").toBase64().toStdString();
    return {
        {"Png", pictureBase64({40, 30}, "PNG"), {40, 30}},
        {"Jpeg", pictureBase64({64, 48}, "JPEG"), {64, 48}},
        {"LargePictureIsKeptScaledToTheTile", pictureBase64({1024, 512}, "PNG"), {512, 256}},
        {"NotBase64", "!!not*base64!!", {}},
        {"Base64OfTextNotAPicture", text, {}},
        {"SvgIsNotTakenFromTheLink", svg, {}},
        {"SideBeyondTheBound", pictureBase64({TileImageLimits::kMaxSide + 8, 1}, "PNG"), {}},
        {"AbsurdDeclaredSize", absurdBmpBase64(), {}},
        {"TextOverTheBound", std::string(size_t(TileImageLimits::kMaxBase64Bytes) + 4, 'A'), {}},
    };
}

class TileImageDecoding : public ::testing::TestWithParam<DecodeCase> {};

// Deck JSON as the desktop sends it: one deck whose tiles carry these pictures
// ("" for none) and labels.
Json deckWith(const std::vector<std::pair<QString, std::string>> &tiles)
{
    Json list = Json::array();
    for (size_t i = 0; i < tiles.size(); ++i) {
        Json config = Json::object();
        if (!tiles[i].second.empty())
            config["customImageBase64"] = tiles[i].second;
        list.push_back(Tile{.id = QString("tile_%1").arg(i),
                            .label = tiles[i].first,
                            .icon = "image",
                            .color = "teal",
                            .actionType = ActionType::statCpu,
                            .actionConfig = config,
                            .position = qint64(i)}
                           .toJson());
    }
    Json deck = Deck{.id = "deck_p", .name = "Pictures", .icon = "image"}.toJson();
    deck["tiles"] = list;
    return Json::array({deck});
}

// A phone store with its own picture cache, the tracker, the active deck's slots and
// the image provider, as the phone's home view has them.
class PhoneTiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        store = f.makeStore(false);
        tracker = std::make_unique<TileImageTracker>(store.get(), cache);
        slots = std::make_unique<SlotListModel>(store.get(), cache);
    }

    QString source(int slot) const
    {
        return slots->data(slots->index(slot), SlotListModel::CustomImageSourceRole).toString();
    }
    QString key(int slot) const { return source(slot).mid(QString("image://tile/").size()); }

    // Every slot's picture, as the view's Image items ask for them.
    QList<QSize> lookUp()
    {
        QList<QSize> sizes;
        for (int slot = 0; slot < slots->rowCount(); ++slot) {
            if (source(slot).isEmpty())
                continue;
            QSize size;
            provider.requestImage(key(slot), &size, QSize());
            sizes << size;
        }
        return sizes;
    }

    UiStoreFixture f;
    std::unique_ptr<AppStore> store;
    std::shared_ptr<TileImageCache> cache = std::make_shared<TileImageCache>();
    TileImageProvider provider{cache};
    std::unique_ptr<TileImageTracker> tracker;
    std::unique_ptr<SlotListModel> slots;
};

} // namespace

TEST_P(TileImageDecoding, GivesABoundedPictureOrNone)
{
    const DecodeCase &c = GetParam();
    const QImage image = decodeTileImage(QByteArray::fromStdString(c.base64));
    EXPECT_EQ(image.isNull(), !c.expected.isValid());
    EXPECT_EQ(image.size(), c.expected.isValid() ? c.expected : QSize(0, 0));
}

INSTANTIATE_TEST_SUITE_P(WhatTheLinkMaySend, TileImageDecoding, ::testing::ValuesIn(decodeCases()),
                         [](const auto &row) { return std::string(row.param.name); });

TEST_F(PhoneTiles, EachPictureIsDecodedOnceAcrossSyncs)
{
    const std::string red = pictureBase64({48, 48}, "PNG", Qt::red);
    const std::string blue = pictureBase64({32, 16}, "JPEG", Qt::blue);
    store->_applyDeckSync(deckWith({{"Red", red}, {"Blue", blue}, {"Plain", ""}}), "deck_p");
    EXPECT_EQ(lookUp(), (QList<QSize>{{48, 48}, {32, 16}}));
    EXPECT_EQ(cache->decodeCount(), 2);
    EXPECT_TRUE(source(2).isEmpty());
    const QString redSource = source(0);

    // Another label, the same pictures: the views ask again, nothing is decoded.
    store->_applyDeckSync(deckWith({{"Red", red}, {"Blue", blue}, {"Renamed", ""}}), "deck_p");
    EXPECT_EQ(lookUp().size(), 2);
    EXPECT_EQ(cache->decodeCount(), 2);
    EXPECT_EQ(source(0), redSource);

    // A changed picture is decoded anew; the one it replaced leaves the cache.
    const QString blueKey = key(1);
    const std::string green = pictureBase64({20, 20}, "PNG", Qt::green);
    store->_applyDeckSync(deckWith({{"Red", red}, {"Green", green}, {"Renamed", ""}}), "deck_p");
    EXPECT_EQ(lookUp(), (QList<QSize>{{48, 48}, {20, 20}}));
    EXPECT_EQ(cache->decodeCount(), 3);
    EXPECT_FALSE(cache->contains(blueKey));
    EXPECT_TRUE(cache->contains(key(0)));

    // A deck without pictures leaves nothing behind.
    const QString redKey = key(0);
    store->_applyDeckSync(deckWith({{"Plain", ""}}), "deck_p");
    EXPECT_FALSE(cache->contains(redKey));
}

TEST_F(PhoneTiles, APictureThatDoesNotDecodeShowsNothingAndIsNotRetried)
{
    store->_applyDeckSync(deckWith({{"Broken", "!!not*base64!!"}, {"Huge", absurdBmpBase64()}}), "deck_p");
    EXPECT_FALSE(source(0).isEmpty()); // the tile has a picture; it is empty
    EXPECT_EQ(lookUp(), (QList<QSize>{QSize(0, 0), QSize(0, 0)}));
    EXPECT_TRUE(provider.requestImage(key(1), nullptr, QSize()).isNull());
    EXPECT_EQ(cache->decodeCount(), 2);
}
