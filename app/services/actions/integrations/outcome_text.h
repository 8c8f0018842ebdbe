#pragma once
// Outcome builders shared by the integrations.
#include "models/outcomes.h"

namespace orvane::integrations {

inline ActionOutcome succeeded(const QString &message) { return {message, kSuccess}; }
inline ActionOutcome failed(const QString &message) { return {message, kFailed}; }
inline ActionOutcome executionError(const QString &text) { return failed(QStringLiteral("Execution error: ") + text); }

} // namespace orvane::integrations
