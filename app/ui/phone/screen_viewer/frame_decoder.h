#pragma once
// Decodes the screen stream's JPEG frames off the drawing thread, one at a time. A
// frame that arrives while another is decoded waits, and a newer one takes its
// place: the newest picture is the one worth showing, and a slow phone drops frames
// instead of falling behind the desktop.
#include <QByteArray>
#include <QFutureWatcher>
#include <QImage>
#include <QObject>
#include <optional>

namespace orvane::ui {

class FrameDecoder : public QObject {
    Q_OBJECT
public:
    // A decode still running when the decoder goes finishes on its own: it only
    // holds its copy of the bytes.
    explicit FrameDecoder(QObject *parent = nullptr);

    void decode(QByteArray jpeg);
    // Forgets the waiting frame and the one being decoded (a new stream, or none).
    void clear();

Q_SIGNALS:
    // A frame that did not decode gives nothing: the last picture stays up.
    void decoded(const QImage &image);

private:
    void startNext();

    QFutureWatcher<QImage> m_watcher;
    std::optional<QByteArray> m_waiting;
    bool m_busy = false;
    quint64 m_generation = 0;        // bumped by clear()
    quint64 m_runningGeneration = 0; // of the frame being decoded
};

} // namespace orvane::ui
