#pragma once
// A desktop store holding one deck of chosen tiles, a host icon channel that knows
// one application, and the designer's phone mock-up loaded over them.
#include "channels/method_channel.h"
#include "ui/app/qml_setup.h"
#include "module_view.h"
#include "ui/bridge/store_bridge.h"
#include "ui_fixture.h"
#include "view_helpers.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <utility>

namespace orvane::test {

// Where tests leave pictures for people to look at: build/screenshots.
inline QString screenshotDir()
{
    const QString dir = QFileInfo(QStringLiteral(ORVANE_EXE)).absoluteDir().filePath("screenshots");
    QDir().mkpath(dir);
    return dir;
}

inline QByteArray encodedImage(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A GIF89a of solid frames (colours from a four-entry palette), looping, 100 ms a
// frame. Qt reads GIFs but does not write them; the pixel data uses the plain form
// of LZW (a clear code before every two pixels, so codes stay 3 bits wide).
inline QByteArray animatedGif(QSize size, const QList<QColor> &frames)
{
    QByteArray gif("GIF89a");
    auto put16 = [&](int v) {
        gif.append(char(v & 0xFF));
        gif.append(char((v >> 8) & 0xFF));
    };
    put16(size.width());
    put16(size.height());
    gif.append(char(0xF1)); // global palette of 4 entries
    gif.append('\0');
    gif.append('\0');
    for (int i = 0; i < 4; ++i) {
        const QColor c = i < frames.size() ? frames.at(i) : QColor(Qt::black);
        gif.append(char(c.red()));
        gif.append(char(c.green()));
        gif.append(char(c.blue()));
    }
    gif.append(QByteArray::fromHex("21FF0B") + "NETSCAPE2.0" + QByteArray::fromHex("0301000000")); // loop forever
    for (int f = 0; f < frames.size(); ++f) {
        gif.append(QByteArray::fromHex("21F904040A000000")); // 100 ms, restore to background
        gif.append(char(0x2C));
        put16(0);
        put16(0);
        put16(size.width());
        put16(size.height());
        gif.append('\0');
        gif.append(char(2)); // minimum code size
        QByteArray data;
        quint32 bits = 0;
        int count = 0;
        auto code = [&](int value) {
            bits |= quint32(value) << count;
            count += 3;
            while (count >= 8) {
                data.append(char(bits & 0xFF));
                bits >>= 8;
                count -= 8;
            }
        };
        const int pixels = size.width() * size.height();
        for (int p = 0; p < pixels; ++p) {
            if (p % 2 == 0)
                code(4); // clear
            code(f % 4);
        }
        code(5); // end of information
        if (count > 0)
            data.append(char(bits & 0xFF));
        for (qsizetype at = 0; at < data.size(); at += 255) {
            const QByteArray block = data.mid(at, 255);
            gif.append(char(block.size()));
            gif.append(block);
        }
        gif.append('\0');
    }
    gif.append(char(0x3B));
    return gif;
}

// A colourful picture for a tile (wider than tall, so cropping shows).
inline QImage samplePicture()
{
    QImage image(240, 160, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 240, 160);
    g.setColorAt(0, QColor(0xFF, 0x6B, 0x5A));
    g.setColorAt(1, QColor(0x8B, 0x5C, 0xF6));
    p.fillRect(image.rect(), g);
    p.setBrush(QColor(255, 201, 0));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(120, 80), 46, 46);
    return image;
}

// The icon the fake host gives its one known application.
inline QImage sampleAppIcon()
{
    QImage image(128, 128, QImage::Format_ARGB32);
    image.fill(QColor(0x22, 0xA0, 0x94));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(64, 64), 36, 36);
    p.setBrush(QColor(0xFF, 0x6B, 0x00));
    p.drawEllipse(QPointF(64, 64), 18, 18);
    return image;
}

// The host's icon plug-in, on the process's messenger: answers a PNG for the paths
// it knows and null for the others, counting the calls per path.
class FakeIconHost {
public:
    static constexpr const char *kChannel = "orvane/app_icon";

    FakeIconHost()
    {
        channels::ChannelMessenger::instance().setHandler(
            kChannel, [this](const QString &, const QVariant &argument, channels::MethodResult result) {
                const QString path = argument.toMap().value("appPath").toString();
                calls[path] += 1;
                if (hold)
                    held.append({path, result});
                else
                    answer(path, result);
            });
    }
    ~FakeIconHost() { channels::ChannelMessenger::instance().setHandler(kChannel, {}); }

    // Answers the calls held back so far.
    void release()
    {
        hold = false;
        for (const auto &[path, result] : std::exchange(held, {}))
            answer(path, result);
    }

    QHash<QString, QByteArray> icons;
    QHash<QString, int> calls;
    bool hold = false; // keep the answers back until release()

private:
    void answer(const QString &path, const channels::MethodResult &result) const
    {
        const auto it = icons.constFind(path);
        result.success(it == icons.cend() ? QVariant() : QVariant(*it));
    }

    QList<std::pair<QString, channels::MethodResult>> held;
};

inline Json tileJson(const char *id, const char *label, const char *icon, const char *color, const char *kind,
                     qint64 position, Json config = Json::object())
{
    return Json{{"id", id},
                {"label", label},
                {"icon", icon},
                {"color", color},
                {"actionType", kind},
                {"actionConfig", std::move(config)},
                {"requiresConfirmation", false},
                {"position", position},
                {"sound", nullptr}};
}

// A stored document with one active deck of these tiles and a paired phone.
inline Json deckDocument(const Json &tiles, const char *theme = "default")
{
    Json doc = uiDocument(true, {pairedPhone()});
    Json deck = {{"id", "d_sheet"}, {"name", "Sheet"}, {"icon", "grid"},       {"tiles", tiles},
                 {"createdAt", 1},  {"updatedAt", 1},  {"targetApp", nullptr}, {"theme", theme}};
    doc["decks"] = Json::array({deck});
    doc["activeDeckId"] = "d_sheet";
    return doc;
}

// Whether an item of this name under `under` is shown.
inline bool visibleNamed(QObject *under, const char *name)
{
    auto *item = qobject_cast<QQuickItem *>(findNamed(under, QString::fromUtf8(name)));
    return item && item->isVisible();
}

} // namespace orvane::test
