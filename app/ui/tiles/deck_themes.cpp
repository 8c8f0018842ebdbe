#include "ui/tiles/deck_themes.h"

namespace orvane::ui {

const QList<DeckThemeChoice> &deckThemeChoices()
{
    static const QList<DeckThemeChoice> choices = {
        {DeckTheme::Default, QStringLiteral("Default Theme"), QStringLiteral("default")},
        {DeckTheme::Neon, QStringLiteral("Neon Theme"), QStringLiteral("neon")},
        {DeckTheme::Minimal, QStringLiteral("Minimal Theme"), QStringLiteral("minimal")},
        {DeckTheme::Arcade, QStringLiteral("Arcade Theme"), QStringLiteral("arcade")},
        {DeckTheme::Cartoon, QStringLiteral("Cartoon Theme"), QStringLiteral("cartoon")},
        {DeckTheme::NeoBrutalism, QStringLiteral("Neo Brutalism"), QStringLiteral("neo_brutalism")},
        {DeckTheme::Hologram, QStringLiteral("Hologram Theme"), QStringLiteral("hologram")},
        {DeckTheme::StreamDeck, QStringLiteral("Stream Deck Theme"), QStringLiteral("streamdeck")},
        {DeckTheme::Retro, QStringLiteral("Retro Theme"), QStringLiteral("retro")},
        {DeckTheme::Sketch, QStringLiteral("Sketch Theme"), QStringLiteral("sketch")},
        {DeckTheme::Emoji, QStringLiteral("Emoji Theme"), QStringLiteral("emoji")},
    };
    return choices;
}

DeckTheme deckThemeFrom(const QString &value)
{
    for (const DeckThemeChoice &choice : deckThemeChoices())
        if (choice.value == value)
            return choice.theme;
    return DeckTheme::Default;
}

const DeckThemeChoice &deckThemeChoice(DeckTheme theme)
{
    for (const DeckThemeChoice &choice : deckThemeChoices())
        if (choice.theme == theme)
            return choice;
    return deckThemeChoices().first();
}

} // namespace orvane::ui
