#pragma once
// A dashed rounded outline (corner radius 8) filling the item: dashes 4 long with
// gaps of 4, line width 1.5. The side bar's "New Page" button wears it.
#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace orvane::ui {

void paintDashedBorder(QPainter &painter, const QSizeF &size, const QColor &color);

class DashedBorderPainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
public:
    explicit DashedBorderPainter(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void colorChanged();

private:
    QColor m_color = Qt::white;
};

} // namespace orvane::ui
