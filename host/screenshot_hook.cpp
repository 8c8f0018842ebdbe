/*
 * Polls the root item's stage property until the window is exposed and past loading, waits a
 * settling time, then saves one grab, reports it and closes the window.
 */
#include "screenshot_hook.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QQuickItem>
#include <QQuickView>
#include <QTextStream>
#include <QTimer>

namespace orvane {

namespace {
constexpr int kSettleMs = 800; // animations of the first frame (fades, spinners) finish

QString stageOf(QQuickView *view)
{
    return view->rootObject() ? view->rootObject()->property("stage").toString() : QString();
}

void grabAndClose(QQuickView *view, const QString &path)
{
    const QImage image = view->grabWindow();
    // Saving an image doesn't create missing folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QTextStream out(stdout);
    if (image.isNull() || !image.save(path)) {
        out << "Screenshot failed: " << path << "\n";
    } else {
        out << "Screenshot saved: " << path << " (window \"" << view->title() << "\", " << image.width() << "x"
            << image.height() << ", showing " << stageOf(view) << ")\n";
    }
    // Flushed before the close, which may end the application.
    out.flush();
    view->close();
}
} // namespace

void armScreenshotHook(QQuickView *view)
{
    const QString path = qEnvironmentVariable("ORVANE_SCREENSHOT");
    if (path.isEmpty())
        return;
    auto *poll = new QTimer(view);
    poll->setInterval(100);
    QObject::connect(poll, &QTimer::timeout, view, [view, poll, path] {
        const QString stage = stageOf(view);
        // An empty stage also covers a root object that isn't there yet; the next tick looks
        // again.
        if (stage.isEmpty() || stage == QLatin1String("loading") || !view->isExposed())
            return;
        poll->stop();
        // Deferred, because this lambda is running from the timer's own signal.
        poll->deleteLater();
        // With the view as context, the grab is dropped if the view is destroyed during the wait.
        QTimer::singleShot(kSettleMs, view, [view, path] { grabAndClose(view, path); });
    });
    poll->start();
}

} // namespace orvane
