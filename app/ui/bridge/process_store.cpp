#include "ui/bridge/process_store.h"

#include "store/app_store.h"

#include <QPointer>

namespace orvane::ui {

namespace {
QPointer<AppStore> &current()
{
    static QPointer<AppStore> store;
    return store;
}
} // namespace

AppStore *processStore() { return current(); }
void setProcessStore(AppStore *store) { current() = store; }

} // namespace orvane::ui
