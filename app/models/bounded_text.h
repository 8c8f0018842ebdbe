#pragma once
// Texts that come from outside (a process's output, a phone's tile, a stored file)
// and end up in run answers and the activity log are bounded: the log is saved
// whole on every change and sent to every phone.
#include <QString>

namespace orvane {

// The longest message or stored text, in UTF-16 code units, "…" included.
inline constexpr qsizetype kMaxTextLength = 4096;
// The longest name (or id, or address) a peer gives itself, as kept and shown.
inline constexpr qsizetype kMaxNameLength = 128;

enum class TextCut {
    keepStart, // the first limit - 1 units, then "…"
    keepEnd,   // "…", then the last limit - 1 units
};

// The text itself when it fits, otherwise cut to kMaxTextLength with "…" where the
// cut was made. A surrogate pair is never split.
QString boundedText(const QString &text, TextCut cut = TextCut::keepStart);
// The same with another bound (at least 2: a unit and the "…").
QString boundedText(const QString &text, qsizetype limit, TextCut cut = TextCut::keepStart);

} // namespace orvane
