#pragma once
// The word a page's auto-switch target holds for an installed application: what the
// foreground poll reports while that application is in front (and compares without
// regard to case). On Linux that is the window's class: the entry's StartupWMClass,
// else its .desktop file's name, which is the class most applications use; on a Mac
// the application's name.
#include "catalog/catalog.h"

namespace orvane {

QString autoSwitchTarget(const ActionDef &app, bool macNames);

} // namespace orvane
