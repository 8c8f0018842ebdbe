#pragma once
// Colour contrast as WCAG 2.1 measures it, and the rule that keeps what the views
// draw readable on what lies behind it: text at 4.5:1, icons and large text at 3:1.
#include <QColor>

namespace orvane::ui {

inline constexpr qreal kTextContrast = 4.5;
inline constexpr qreal kIconContrast = 3.0;

// WCAG relative luminance of an opaque colour (its alpha is ignored).
qreal relativeLuminance(const QColor &colour);
// (lighter + 0.05) / (darker + 0.05), from 1 to 21.
qreal contrastRatio(const QColor &a, const QColor &b);
// `top` painted over the opaque `under`, as the screen shows it.
QColor over(const QColor &top, const QColor &under);

// `colour` as it is when, painted over the opaque `backdrop`, it reaches `ratio`;
// else the least change towards white or black that does (opaque then).
QColor readableOn(const QColor &colour, const QColor &backdrop, qreal ratio);

} // namespace orvane::ui
