#pragma once
// The app side of the host's "orvane/screen_capture" channel.
#include "models/ports.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QCoro/QCoroTask>
#include <optional>
#include <stdexcept>

namespace orvane {

namespace channels {
class ChannelMessenger;
}

// The host refused to start a share.
struct ScreenCaptureException : std::runtime_error {
    ScreenCaptureException(QString errorCode, QString errorMessage);
    QString code;
    QString message;
};

struct CaptureStart {
    int port = kScreenSharePort;
    int width = 1920;
    int height = 1080;
    int capture = 0; // the host's number for this capture
    // The system's token for the next start to skip its chooser (Wayland portals); may be empty.
    QString restoreToken;
    bool tls = false; // the stream also answers TLS with the desktop's certificate
};

// How a capture ended: `failed` when its stream could go on no longer, with why.
struct CaptureEnd {
    bool failed = false;
    QString message;
};

// The desktop's certificate and key, as files the host's stream server loads.
struct StreamTls {
    QString certificateFile;
    QString keyFile;
};

class ScreenCaptureService {
public:
    explicit ScreenCaptureService(channels::ChannelMessenger *messenger = nullptr);

    // `restoreToken`: the last start's, so that the system's screen chooser need not show again.
    QCoro::Task<CaptureStart> startCapture(std::optional<int> displayId, QString restoreToken = {},
                                           std::optional<StreamTls> tls = std::nullopt);
    QCoro::Task<> stopCapture();
    // Answers once capture `capture` (CaptureStart::capture) has ended, at once when it has.
    QCoro::Task<CaptureEnd> waitForCaptureEnd(int capture);
    QCoro::Task<QVariantList> getDisplays();
    QCoro::Task<> injectClick(int button, double x, double y);
    QCoro::Task<> injectScroll(double dx, double dy);
    QCoro::Task<> injectMove(double x, double y);
    QCoro::Task<> injectText(QString text);
    // Only these addresses may watch the stream (the peers holding a paired link).
    QCoro::Task<> setAllowedViewers(QStringList addresses, int pagePort = 0);

private:
    channels::ChannelMessenger *m_messenger;
};

} // namespace orvane
