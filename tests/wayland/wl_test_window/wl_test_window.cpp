// A plain Qt window for the Wayland tests: it fills itself with one colour (changed by a
// line "color RRGGBB" on standard input) and reports the input it gets on standard output,
// one line each: "SHOWN W H", "MOVE X Y", "PRESS left|right X Y", "WHEEL DY DX" (angle
// deltas), "TEXT HEX" (the UTF-8 of a key's text, hex-encoded), "KEY COMBO" for a key
// pressed with Ctrl, Alt or Super ("Ctrl+Shift+K"), and "PASTE HEX" (the clipboard's
// text, hex-encoded) for Ctrl+V. "--app-id ID" names its Wayland app id.
#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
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
        const Qt::KeyboardModifiers combo = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
        if (e->modifiers() & combo) {
            if (e->key() == Qt::Key_V && e->modifiers() == Qt::ControlModifier)
                say("PASTE " + QGuiApplication::clipboard()->text().toUtf8().toHex());
            else
                say("KEY " + QKeySequence(e->keyCombination()).toString(QKeySequence::PortableText).toUtf8());
            return;
        }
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
    if (const qsizetype i = app.arguments().indexOf(QStringLiteral("--app-id")); i > 0 && i + 1 < argc)
        QGuiApplication::setDesktopFileName(app.arguments().at(i + 1));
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
