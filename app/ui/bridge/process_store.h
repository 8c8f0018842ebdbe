#pragma once
// The store that the QML views of this process read. The entry code sets it
// before the QML engine loads (StoreBridge::setStore); views never make one.
namespace orvane {
class AppStore;
}

namespace orvane::ui {

AppStore *processStore();
void setProcessStore(AppStore *store);

} // namespace orvane::ui
