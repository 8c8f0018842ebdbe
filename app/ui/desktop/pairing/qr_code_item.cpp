#include "ui/desktop/pairing/qr_code_item.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <qrencode.h>

namespace orvane::ui {

QrMatrix encodeQr(const QString &text)
{
    QrMatrix matrix;
    if (text.isEmpty())
        return matrix;
    const QByteArray utf8 = text.toUtf8();
    QRcode *code = QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_L, QR_MODE_8, 1);
    if (!code)
        return matrix;
    matrix.size = code->width;
    matrix.modules.resize(size_t(code->width) * size_t(code->width));
    for (size_t i = 0; i < matrix.modules.size(); ++i)
        matrix.modules[i] = code->data[i] & 1;
    QRcode_free(code);
    return matrix;
}

QrCodeItem::QrCodeItem(QQuickItem *parent) : QQuickPaintedItem(parent) {}

void QrCodeItem::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_matrix = encodeQr(text);
    Q_EMIT textChanged();
    update();
}

void QrCodeItem::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT colorChanged();
    update();
}

void QrCodeItem::paint(QPainter *painter)
{
    if (m_matrix.size == 0)
        return;
    // Whole-pixel modules keep every edge sharp for a camera; the light quiet zone
    // around the code is part of what a reader looks for.
    const int span = m_matrix.size + 2 * kQuietModules;
    const qreal module = std::max<qreal>(1, std::floor(std::min(width(), height()) / span));
    const qreal drawn = module * span;
    const QPointF corner(std::round((width() - drawn) / 2), std::round((height() - drawn) / 2));
    painter->fillRect(QRectF(corner, QSizeF(drawn, drawn)), Qt::white);
    const QPointF origin = corner + QPointF(kQuietModules * module, kQuietModules * module);
    for (int y = 0; y < m_matrix.size; ++y)
        for (int x = 0; x < m_matrix.size; ++x)
            if (m_matrix.dark(x, y))
                painter->fillRect(QRectF(origin.x() + x * module, origin.y() + y * module, module, module), m_color);
}

} // namespace orvane::ui
