#include "ui/tiles/button_sounds.h"

namespace orvane::ui {

const QList<SoundChoice> &soundChoices()
{
    static const QList<SoundChoice> choices = {
        {QString(), QStringLiteral("None")},
        {QStringLiteral("beep.wav"), QStringLiteral("Beep")},
        {QStringLiteral("chime.wav"), QStringLiteral("Chime")},
        {QStringLiteral("click.wav"), QStringLiteral("Click")},
        {QStringLiteral("pop.wav"), QStringLiteral("Pop")},
        {QStringLiteral("coin.wav"), QStringLiteral("Coin (Retro)")},
        {QStringLiteral("jump.wav"), QStringLiteral("Jump (Retro)")},
        {QStringLiteral("powerup.wav"), QStringLiteral("Powerup (Retro)")},
        {QStringLiteral("buzzer.wav"), QStringLiteral("Buzzer (Error)")},
    };
    return choices;
}

QUrl soundUrl(const QString &file)
{
    // Only a bare file name: a stored value never reaches outside the sounds folder.
    if (file.isEmpty() || file.contains(QLatin1Char('/')))
        return {};
    // app/CMakeLists.txt builds assets/sounds/ into the resources under this path.
    return QUrl(QStringLiteral("qrc:/assets/sounds/") + file);
}

} // namespace orvane::ui
