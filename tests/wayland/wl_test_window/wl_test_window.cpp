// A plain Qt window for the Wayland tests: it fills itself with one colour (changed by a
// line "color RRGGBB" on standard input) and reports the input it gets on standard output,
// one line each: "SHOWN W H", "MOVE X Y", "PRESS left|right X Y", "WHEEL DY DX" (angle
// deltas) and "TEXT HEX" (the UTF-8 of a key's text, hex-encoded).
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRasterWindow>
#include <QSocketNotifier>
#include <QTimer>
#include <QWheelEvent>
#include <cstdio>
#include <unistd.h>

namespace {

void say(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QByteArray at(QPointF p) { return QByteArray::number(qRound(p.x())) + ' ' + QByteArray::number(qRound(p.y())); }

class ColourWindow : public QRasterWindow {
public:
    QColor colour{0x20, 0x80, 0xd0};

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(QRect(QPoint(), size()), colour); }
    void mouseMoveEvent(QMouseEvent *e) override { say("MOVE " + at(e->position())); }
    void mousePressEvent(QMouseEvent *e) override
    {
        say(QByteArray("PRESS ") + (e->button() == Qt::RightButton ? "right " : "left ") + at(e->position()));
    }
    void wheelEvent(QWheelEvent *e) override
    {
        say("WHEEL " + QByteArray::number(e->angleDelta().y()) + ' ' + QByteArray::number(e->angleDelta().x()));
    }
    void keyPressEvent(QKeyEvent *e) override
    {
        if (!e->text().isEmpty())
            say("TEXT " + e->text().toUtf8().toHex());
    }
    void exposeEvent(QExposeEvent *e) override
    {
        QRasterWindow::exposeEvent(e);
        if (isExposed() && !m_shown) {
            m_shown = true;
            // Reported once the first picture is on screen.
            QTimer::singleShot(300, this, [this] {
                say("SHOWN " + QByteArray::number(width()) + ' ' + QByteArray::number(height()));
            });
        }
    }

private:
    bool m_shown = false;
};

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    ColourWindow window;
    window.setTitle(QStringLiteral("wl-test-window"));
    window.resize(640, 480);
    window.show();
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, &window, [&] {
        char buffer[256];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            app.quit();
            return;
        }
        pending.append(buffer, got);
        while (pending.contains('\n')) {
            const QByteArray line = pending.left(pending.indexOf('\n')).trimmed();
            pending.remove(0, pending.indexOf('\n') + 1);
            if (line.startsWith("color ")) {
                window.colour = QColor(QString::fromLatin1("#" + line.mid(6)));
                window.update();
                say("PAINTED " + line.mid(6));
            }
        }
    });
    return app.exec();
}
