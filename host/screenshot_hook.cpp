#include "screenshot_hook.h"

#include "ui/bridge/first_run_gate.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QQuickItem>
#include <QQuickView>
#include <QTextStream>
#include <QTimer>
#include <optional>

namespace orvane {

namespace {
constexpr int kSettleMs = 800; // animations of the first frame (fades, spinners) finish

// None until the root view is made.
std::optional<ui::GateStage> stageOf(QQuickView *view)
{
    const QObject *root = view->rootObject();
    return root ? std::optional(ui::GateStage(root->property("stage").toInt())) : std::nullopt;
}

void grabAndClose(QQuickView *view, const QString &path)
{
    const QImage image = view->grabWindow();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QTextStream out(stdout);
    if (image.isNull() || !image.save(path)) {
        out << "Screenshot failed: " << path << "\n";
    } else {
        out << "Screenshot saved: " << path << " (window \"" << view->title() << "\", " << image.width() << "x"
            << image.height() << ", showing " << ui::gateStageText(stageOf(view).value_or(ui::GateStage::Loading))
            << ")\n";
    }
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
        const auto stage = stageOf(view);
        if (!stage || *stage == ui::GateStage::Loading || !view->isExposed())
            return;
        poll->stop();
        poll->deleteLater();
        QTimer::singleShot(kSettleMs, view, [view, path] { grabAndClose(view, path); });
    });
    poll->start();
}

} // namespace orvane
