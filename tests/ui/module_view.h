#pragma once
// A window showing a small QML document that imports the program's module, for
// loading one view or widget on its own.
#include "ui/app/qml_setup.h"
#include "ui/bridge/store_bridge.h"

#include <QFile>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace orvane::test {

// A window showing QML that imports the module, over the given store.
inline std::unique_ptr<QQuickView> showModuleQml(AppStore *store, const QByteArray &qml, QTemporaryDir &dir, QSize size)
{
    ui::StoreBridge::setStore(store);
    ui::prepareQmlEnvironment();
    QFile file(dir.filePath("Probe.qml"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(qml);
    file.close();
    auto view = std::make_unique<QQuickView>();
    ui::prepareEngine(*view->engine());
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    view->setSource(QUrl::fromLocalFile(file.fileName()));
    EXPECT_EQ(view->status(), QQuickView::Ready);
    for (const auto &e : view->errors())
        ADD_FAILURE() << e.toString().toStdString();
    view->resize(size);
    view->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    return view;
}

} // namespace orvane::test
