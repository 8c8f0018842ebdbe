#pragma once
// The QR scanner's viewfinder: black at 60 % everywhere but a rounded window
// (radius 24), and four teal corner brackets around the window.
#include <QQuickPaintedItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

namespace orvane::ui {

void paintScannerOverlay(QPainter &painter, const QSizeF &size, const QRectF &window);

class ScannerOverlayPainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QRectF window READ window WRITE setWindow NOTIFY windowChanged)
public:
    explicit ScannerOverlayPainter(QQuickItem *parent = nullptr);

    QRectF window() const { return m_window; }
    void setWindow(const QRectF &window);
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void windowChanged();

private:
    QRectF m_window;
};

} // namespace orvane::ui
