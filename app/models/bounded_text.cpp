#include "models/bounded_text.h"

namespace orvane {

QString boundedText(const QString &text, TextCut cut) { return boundedText(text, kMaxTextLength, cut); }

QString boundedText(const QString &text, qsizetype limit, TextCut cut)
{
    if (text.size() <= limit)
        return text;
    static const QString ellipsis = QStringLiteral("\u2026");
    qsizetype keep = limit - ellipsis.size();
    if (cut == TextCut::keepStart) {
        if (text.at(keep - 1).isHighSurrogate())
            --keep;
        return text.left(keep) + ellipsis;
    }
    if (text.at(text.size() - keep).isLowSurrogate())
        --keep;
    return ellipsis + text.right(keep);
}

} // namespace orvane
