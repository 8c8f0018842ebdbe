#pragma once
// The outcomes an action ends with, for the executor and its integrations alike.
#include "models/outcomes.h"

namespace orvane {

inline ActionOutcome succeeded(QString message) { return {std::move(message), kSuccess}; }
inline ActionOutcome failed(QString message) { return {std::move(message), kFailed}; }
inline ActionOutcome executionError(const QString &text) { return failed(QStringLiteral("Execution error: ") + text); }

} // namespace orvane
