// A small X11 window for the executor tests. It takes the keyboard focus and
// reports on standard output, one line each:
//   WINDOW <id>      once it is on screen
//   FOCUS            when it has the keyboard focus
//   KEY <combo>      for each key pressed, e.g. "KEY Ctrl+Shift+K"
//   PASTE <text>     for Ctrl+V: the clipboard's text (line feeds written as \n)
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QRasterWindow>

#include <cstdio>

namespace {

void say(const QString &line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_AltGr: return true;
    default: return false;
    }
}

class KeyWindow : public QRasterWindow {
protected:
    void exposeEvent(QExposeEvent *event) override
    {
        QRasterWindow::exposeEvent(event);
        if (isExposed() && !m_announced) {
            m_announced = true;
            say(QStringLiteral("WINDOW %1").arg(winId()));
            requestActivate();
        }
    }

    void focusInEvent(QFocusEvent *) override { say(QStringLiteral("FOCUS")); }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (isModifierKey(event->key()))
            return;
        const QKeyCombination combo(event->modifiers() & ~Qt::KeypadModifier, Qt::Key(event->key()));
        if (combo == QKeyCombination(Qt::ControlModifier, Qt::Key_V)) {
            QString text = QGuiApplication::clipboard()->text();
            say(QStringLiteral("PASTE ") + text.replace(QLatin1Char('\n'), QLatin1String("\\n")));
        }
        say(QStringLiteral("KEY ") + QKeySequence(combo).toString(QKeySequence::PortableText));
    }

private:
    bool m_announced = false;
};

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    KeyWindow window;
    window.setTitle(QStringLiteral("Orvane key test window"));
    window.setGeometry(0, 0, 320, 200); // Xvfb has no window manager to place it
    window.show();
    return app.exec();
}
