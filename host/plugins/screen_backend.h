#pragma once
// What the screen-capture and permissions plug-ins need from the windowing system:
// the display list, a raw grab of one display, synthetic input, and the checks that
// stand in for the system's screen-recording and accessibility permissions.
#include <QList>
#include <QPointF>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>

namespace orvane::host {

struct DisplayInfo {
    quint32 id = 0;
    QRect bounds; // global coordinates, origin at the top-left of the main display's space
    bool isMain = false;
};

// Pixels of one grab; valid until the next grab on the same backend.
struct RawFrame {
    enum class Layout { BGRX, XRGB }; // byte order in memory, 4 bytes a pixel
    const unsigned char *pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0; // bytes per row
    Layout layout = Layout::BGRX;
};

// How preparing a share ended.
struct ShareStart {
    // Empty when the share may go ahead; else the start's error code and the text for the user.
    QString errorCode;
    QString errorMessage;
    // The display the system's own chooser picked, where it has one.
    std::optional<quint32> displayId;
    // Handed back to the next share so that the chooser need not show again.
    QString restoreToken;
};

class ScreenBackend {
public:
    virtual ~ScreenBackend() = default;

    // Prepares capture (and input) for a share, which may ask the user first; `done` is
    // called once, later or at once. `restoreToken` is the last share's, or empty.
    // Backends that need nothing answer at once.
    virtual void beginShare(quint32 displayId, const QString &restoreToken, std::function<void(ShareStart)> done)
    {
        Q_UNUSED(displayId);
        Q_UNUSED(restoreToken);
        done({});
    }
    // Ends what beginShare prepared; a pending beginShare then never calls back.
    virtual void endShare() {}

    // Active displays in system order; empty when none can be read.
    virtual QList<DisplayInfo> displays() = 0;

    // The display can be read at all (screen-recording permission).
    virtual bool screenRecordingAllowed() = 0;
    // Synthetic input can be posted (accessibility permission). `prompt` asks the
    // user where the system has such a prompt.
    virtual bool accessibilityTrusted(bool prompt) = 0;

    // The whole display at native resolution, or nothing when it cannot be read.
    virtual std::optional<RawFrame> grab(quint32 displayId) = 0;
    // Whether anything on screen may have changed since the previous call; a grab
    // after a true answer shows every change until then. Backends that cannot tell
    // always answer true.
    virtual bool screenMayHaveChanged() { return true; }
    // Calls `onChange` on the main thread soon after something on screen changed (once
    // screenMayHaveChanged() would answer true), until it is called again with an empty
    // function. False, and never a call, where the backend cannot tell: the capture
    // then looks at every tick of its rate.
    virtual bool watchChanges(std::function<void()> onChange)
    {
        Q_UNUSED(onChange);
        return false;
    }

    // Input at global coordinates. Buttons: 0 left, 1 right.
    virtual void click(QPointF point, int button) = 0;
    virtual void move(QPointF point) = 0;
    // Wheel steps in line units; positive vertical scrolls up, positive horizontal left.
    virtual void scroll(int vertical, int horizontal) = 0;
    virtual void typeText(const QString &text) = 0;
};

} // namespace orvane::host
