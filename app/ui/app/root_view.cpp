#include "ui/app/root_view.h"

#include "ui/app/qml_setup.h"

#include <QQmlEngine>
#include <QQuickView>

namespace orvane::ui {

std::unique_ptr<QQuickView> createRootView(bool isMac, QString *error)
{
    prepareQmlEnvironment();
    auto view = std::make_unique<QQuickView>();
    prepareEngine(*view->engine());
    view->setTitle(QStringLiteral("Orvane"));
    view->setColor(isMac ? QColor(0x16, 0x16, 0x18) : QColor(Qt::black));
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    view->setInitialProperties({{QStringLiteral("isMac"), isMac}});
    view->setSource(rootViewUrl());
    if (view->status() != QQuickView::Ready) {
        if (error) {
            QStringList lines;
            for (const auto &e : view->errors())
                lines << e.toString();
            *error = lines.join(QLatin1Char('\n'));
        }
        return nullptr;
    }
    return view;
}

} // namespace orvane::ui
