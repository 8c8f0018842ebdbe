#pragma once
// The size of the phone side's window: phone-shaped on a desktop, the whole screen on a phone.
#include <QSize>
#include <QSizeF>

namespace orvane::ui {

inline constexpr QSize kPhoneWindowSize(390, 844);

// 390 × 844, or on a screen whose free area is shorter, as tall as that area with
// the same shape (the bottom row must not fall off a 1280 × 800 screen).
QSize phoneWindowSize(const QSize &available);

// A screen no wider than a hand (a Plasma Mobile or Phosh phone, either way up) is
// the phone itself: the app takes it whole instead of opening a window on it. Any
// monitor, laptop or tablet keeps the window. `physicalMm` is the screen's size in
// millimetres as the system reports it (empty when unknown: a window).
bool phoneFillsScreen(const QSize &screen, const QSizeF &physicalMm);

} // namespace orvane::ui
