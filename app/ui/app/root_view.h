#pragma once
// The window that shows the root view `OrvaneApp` for the process's store.
#include <QString>
#include <memory>

class QQuickView;

namespace orvane::ui {

// A view of OrvaneApp titled "Orvane", sized with its window; the store must be
// set (StoreBridge::setStore) first. Null, with the QML errors in `error`, when
// the views do not load.
std::unique_ptr<QQuickView> createRootView(bool isMac, QString *error = nullptr);

} // namespace orvane::ui
