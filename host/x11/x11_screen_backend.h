#pragma once
// The X11 screen backend: RandR displays, MIT-SHM capture, DAMAGE to tell when the
// screen changed, XTest input. X11 has no
// permission prompts: "screen recording" means the display can be reached, and
// "accessibility" that it also offers XTest.
#include "host/plugins/screen_backend.h"
#include "host/x11/x11_connection.h"
#include "host/x11/x11_damage_watch.h"
#include "host/x11/x11_grabber.h"
#include "host/x11/x11_text_typer.h"

#include <memory>

namespace orvane::host {

class X11ScreenBackend : public ScreenBackend {
public:
    // `displayName` empty means $DISPLAY.
    explicit X11ScreenBackend(QByteArray displayName = {});

    QList<DisplayInfo> displays() override;
    bool screenRecordingAllowed() override;
    bool accessibilityTrusted(bool prompt) override;
    std::optional<RawFrame> grab(quint32 displayId) override;
    bool screenMayHaveChanged() override { return m_damage.takeChanged(); }
    bool watchChanges(std::function<void()> onChange) override { return m_damage.notify(std::move(onChange)); }
    void click(QPointF point, int button) override;
    void move(QPointF point) override;
    void scroll(int vertical, int horizontal) override;
    void typeText(const QString &text) override;

    bool capturesThroughShm() const { return m_grabber.usesShm(); }
    bool watchesDamage() const { return m_damage.watching(); }
    bool typingIdle() const { return m_typer.idle(); }

private:
    void fake(quint8 type, quint8 detail, int x = 0, int y = 0);

    X11Connection m_x; // first: the others use it until they are gone
    X11Grabber m_grabber;
    X11DamageWatch m_damage;
    X11TextTyper m_typer;
};

} // namespace orvane::host
