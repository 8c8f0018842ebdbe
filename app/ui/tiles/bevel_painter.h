#pragma once
// A bevelled edge inside the item: the top and left sides in one colour, the
// bottom and right in another, meeting on the diagonals at the corners.
#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace orvane::ui {

void paintBevel(QPainter &painter, const QSizeF &size, qreal width, const QColor &topLeft, const QColor &bottomRight);

class BevelPainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor topLeft READ topLeft WRITE setTopLeft NOTIFY changed)
    Q_PROPERTY(QColor bottomRight READ bottomRight WRITE setBottomRight NOTIFY changed)
    Q_PROPERTY(qreal bevelWidth READ bevelWidth WRITE setBevelWidth NOTIFY changed)
public:
    explicit BevelPainter(QQuickItem *parent = nullptr);

    QColor topLeft() const { return m_topLeft; }
    void setTopLeft(const QColor &color);
    QColor bottomRight() const { return m_bottomRight; }
    void setBottomRight(const QColor &color);
    qreal bevelWidth() const { return m_width; }
    void setBevelWidth(qreal width);
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void changed();

private:
    template<typename T>
    void set(T &field, const T &value);

    QColor m_topLeft = Qt::white;
    QColor m_bottomRight = Qt::black;
    qreal m_width = 3;
};

} // namespace orvane::ui
