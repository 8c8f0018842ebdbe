/*
 * Encodes text as a QR symbol and renders it as lines of block characters, treating everything
 * outside the symbol as light.
 */
#include "terminal_qr.h"

#include <qrencode.h>

namespace orvane {

QString terminalQr(const QString &text)
{
    const QByteArray data = text.toUtf8();
    QRcode *code = QRcode_encodeString(data.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!code)
        return {};
    const int quiet = 2;
    const int size = code->width;
    auto dark = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= size || y >= size)
            return false;
        // Only the lowest bit of a libqrencode module byte is its colour; the others are flags.
        return (code->data[y * size + x] & 1) != 0;
    };
    // Light modules are drawn as blocks so the code reads on dark terminals.
    QString out;
    // A symbol 21 wide gives y from -2 to 22, 13 lines; the last lower half lies outside and is
    // light.
    for (int y = -quiet; y < size + quiet; y += 2) {
        for (int x = -quiet; x < size + quiet; ++x) {
            const bool top = !dark(x, y);
            const bool bottom = !dark(x, y + 1);
            out += top && bottom ? QChar(0x2588) : top ? QChar(0x2580) : bottom ? QChar(0x2584) : QChar(' ');
        }
        out += QLatin1Char('\n');
    }
    QRcode_free(code);
    return out;
}

} // namespace orvane
