#include "ui/phone_window_size.h"

#include <QtGlobal>

namespace orvane::ui {

QSize phoneWindowSize(const QSize &available)
{
    if (available.isEmpty() || available.height() >= kPhoneWindowSize.height())
        return kPhoneWindowSize;
    const int height = available.height();
    return {qMax(1, height * kPhoneWindowSize.width() / kPhoneWindowSize.height()), height};
}

bool phoneFillsScreen(const QSize &screen) { return !screen.isEmpty() && screen.height() > screen.width(); }

} // namespace orvane::ui
