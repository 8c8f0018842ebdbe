#pragma once
// The size of the phone side's window on a desktop screen.
#include <QSize>

namespace orvane::ui {

inline constexpr QSize kPhoneWindowSize(390, 844);

// 390 × 844, or on a screen whose free area is shorter, as tall as that area with
// the same shape (the bottom row must not fall off a 1280 × 800 screen).
QSize phoneWindowSize(const QSize &available);

} // namespace orvane::ui
