#pragma once
// The size of the phone side's window: phone-shaped on a desktop, the whole screen on a phone.
#include <QSize>

namespace orvane::ui {

inline constexpr QSize kPhoneWindowSize(390, 844);

// 390 × 844, or on a screen whose free area is shorter, as tall as that area with
// the same shape (the bottom row must not fall off a 1280 × 800 screen).
QSize phoneWindowSize(const QSize &available);

// A screen held upright (a Plasma Mobile or Phosh phone, a tablet on its side) is
// the phone itself: the app takes it whole instead of opening a window on it.
bool phoneFillsScreen(const QSize &screen);

} // namespace orvane::ui
