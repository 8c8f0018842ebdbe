#include "ui/tiles/deck_themes_singleton.h"

#include "ui/tiles/deck_themes.h"
#include "ui/tiles/tile_emoji.h"

namespace orvane::ui {

QStringList DeckThemesSingleton::menuTexts() const
{
    QStringList texts;
    for (const DeckThemeChoice &choice : deckThemeChoices())
        texts.append(choice.menuText);
    return texts;
}

QStringList DeckThemesSingleton::values() const
{
    QStringList values;
    for (const DeckThemeChoice &choice : deckThemeChoices())
        values.append(choice.value);
    return values;
}

int DeckThemesSingleton::indexOf(const QString &theme) const
{
    const DeckTheme shown = deckThemeFrom(theme);
    const QList<DeckThemeChoice> &choices = deckThemeChoices();
    for (qsizetype i = 0; i < choices.size(); ++i)
        if (choices.at(i).theme == shown)
            return int(i);
    return 0;
}

QString DeckThemesSingleton::menuText(const QString &theme) const
{
    return deckThemeChoice(deckThemeFrom(theme)).menuText;
}

QString DeckThemesSingleton::emoji(const QString &iconName) const { return tileEmoji(iconName); }

} // namespace orvane::ui
