#include "ui/desktop/inspector/command_set_info.h"

#include "services/actions/command_set.h"

namespace orvane::ui {

QString CommandSetInfo::name() { return chosenCommandSetName(); }

bool CommandSetInfo::macKeys() { return name() == QLatin1String("mac"); }

} // namespace orvane::ui
