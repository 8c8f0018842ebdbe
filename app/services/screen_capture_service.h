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
    bool tls = false; // the stream also answers TLS with the desktop's certificate
};

// The desktop's certificate and key, as files the host's stream server loads.
struct StreamTls {
    QString certificateFile;
    QString keyFile;
};

class ScreenCaptureService {
public:
    explicit ScreenCaptureService(channels::ChannelMessenger *messenger = nullptr);

    QCoro::Task<CaptureStart> startCapture(std::optional<int> displayId, std::optional<StreamTls> tls = std::nullopt);
    QCoro::Task<> stopCapture();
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
