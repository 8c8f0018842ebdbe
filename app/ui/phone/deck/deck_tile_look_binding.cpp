#include "ui/phone/deck/deck_tile_look_binding.h"

#include "ui/phone/common/haptics.h"

namespace orvane::ui {

DeckTileLookBinding::DeckTileLookBinding(QObject *parent) : TileFrameBinding(m_input, parent)
{
    m_input.accent = Qt::white;
    m_look = deckTileLook(m_input);
}

void DeckTileLookBinding::touchDown()
{
    if (m_input.offline)
        return; // a dimmed tile takes no touches
    setPressed(true);
    if (m_haptic)
        Haptics::tap(HapticTap::heavy);
    if (m_sound && !m_ownSound)
        Q_EMIT clickSoundWanted();
}

void DeckTileLookBinding::touchMoved(bool inside)
{
    if (!inside)
        touchCancel(); // sliding off lets go of the tile; coming back does not press it again
}

bool DeckTileLookBinding::touchUp(bool inside)
{
    const bool wasPressed = m_input.pressed;
    touchCancel();
    return wasPressed && inside && !m_input.offline;
}

void DeckTileLookBinding::touchCancel()
{
    if (!m_input.pressed)
        return;
    setPressed(false);
    if (m_haptic)
        Haptics::tap(HapticTap::light);
}

void DeckTileLookBinding::setPressed(bool on)
{
    if (m_input.pressed == on)
        return;
    m_input.pressed = on;
    update();
    Q_EMIT lookChanged(); // `pressed` itself, even where the theme draws no difference
}

void DeckTileLookBinding::setAccentIn(const QColor &accent) { setInput(m_input.accent, accent); }
void DeckTileLookBinding::setRunState(TileRunState state) { setInput(m_input.runState, state); }
void DeckTileLookBinding::setOffline(bool on)
{
    if (on)
        setPressed(false);
    setInput(m_input.offline, on);
}
void DeckTileLookBinding::setRequiresConfirmation(bool on) { setInput(m_input.requiresConfirmation, on); }
void DeckTileLookBinding::setActionType(const QString &kind) { setInput(m_input.actionType, kind); }
void DeckTileLookBinding::setLiveValue(const QString &value) { setInput(m_input.liveValue, value); }
void DeckTileLookBinding::setLabel(const QString &label) { setInput(m_input.label, label); }

void DeckTileLookBinding::setFaceLabel(const QString &label) { setInput(m_input.faceLabel, label); }

} // namespace orvane::ui
