#pragma once
// A QR code of a text (standard encoder, error correction level L): dark modules of
// whole pixels on white, with a four-module quiet zone, as large as the item allows.
#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace orvane::ui {

// The module matrix of a text (row-major, true = dark), or empty when the text
// cannot be encoded.
struct QrMatrix {
    int size = 0;
    std::vector<bool> modules;
    bool dark(int x, int y) const { return modules[size_t(y) * size_t(size) + size_t(x)]; }
};
QrMatrix encodeQr(const QString &text);
inline constexpr int kQuietModules = 4;

class QrCodeItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
public:
    explicit QrCodeItem(QQuickItem *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void textChanged();
    void colorChanged();

private:
    QString m_text;
    QColor m_color = Qt::black;
    QrMatrix m_matrix;
};

} // namespace orvane::ui
