#include "ui/phone/shell/phone_window_size.h"

#include <QtGlobal>
#include <algorithm>

namespace orvane::ui {

QSize phoneWindowSize(const QSize &available)
{
    if (available.isEmpty() || available.height() >= kPhoneWindowSize.height())
        return kPhoneWindowSize;
    const int height = available.height();
    return {qMax(1, height * kPhoneWindowSize.width() / kPhoneWindowSize.height()), height};
}

bool phoneFillsScreen(const QSize &screen, const QSizeF &physicalMm)
{
    constexpr qreal kHandWidthMm = 100; // phones are 60 to 80 mm across, small tablets about 120
    const qreal across = std::min(physicalMm.width(), physicalMm.height());
    return !screen.isEmpty() && across > 0 && across < kHandWidthMm;
}

} // namespace orvane::ui
