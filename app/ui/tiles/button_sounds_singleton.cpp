#include "ui/tiles/button_sounds_singleton.h"

#include "ui/tiles/button_sounds.h"

namespace orvane::ui {

QUrl ButtonSoundsSingleton::url(const QString &sound) const { return soundUrl(sound); }

// Desktop systems have no click sound of their own to borrow: the built-in click stands in.
QUrl ButtonSoundsSingleton::click() const { return soundUrl(QStringLiteral("click.wav")); }

} // namespace orvane::ui
