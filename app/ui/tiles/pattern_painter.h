#pragma once
// The six line patterns over a neo-brutalism tile (line width 2):
// 0 dots, 1 diagonals, 2 grid, 3 crosses, 4 horizontal lines, 5 vertical lines.
#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace orvane::ui {

// `kind` outside 0..5 is taken modulo 6.
void paintPattern(QPainter &painter, const QSizeF &size, int kind, const QColor &color);

class PatternPainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
public:
    explicit PatternPainter(QQuickItem *parent = nullptr);

    int kind() const { return m_kind; }
    void setKind(int kind);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void kindChanged();
    void colorChanged();

private:
    int m_kind = 0;
    QColor m_color = QColor(0, 0, 0, 38);
};

} // namespace orvane::ui
