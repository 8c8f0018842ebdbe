#pragma once
// The deck themes the designer offers: their stored values and menu texts. A deck
// without a theme, or with a text not listed here, is drawn in the default look.
#include <QList>
#include <QString>

namespace orvane::ui {

enum class DeckTheme {
    Default,
    Neon,
    Minimal,
    Arcade,
    Cartoon,
    NeoBrutalism,
    Hologram,
    StreamDeck,
    Retro,
    Sketch,
    Emoji
};

struct DeckThemeChoice {
    DeckTheme theme;
    QString menuText; // "Neon Theme"
    QString value;    // "neon", as stored in the deck's `theme`
};

// The eleven themes in menu order.
const QList<DeckThemeChoice> &deckThemeChoices();

// The theme a stored text names; an empty or unknown text gives Default.
DeckTheme deckThemeFrom(const QString &value);
// The choice of a theme (menu text and value).
const DeckThemeChoice &deckThemeChoice(DeckTheme theme);

} // namespace orvane::ui
