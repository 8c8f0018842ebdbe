#pragma once
// The pictures of the GIF picker's cells. QML's own loading would fetch whatever
// URL a list answer names, without any limit; here each preview comes through the
// GIPHY client's bounded preview download (its size and time limits, GIPHY's hosts
// only), a few at a time, must be a GIF of a sane size, and is written to a private
// temporary folder whose file the cell plays (AnimatedImage plays files, not image
// providers). The previews of one list share a byte budget: past it the oldest
// are dropped.
#include "services/giphy/giphy_client.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <QCoro/QCoroTask>
#include <deque>
#include <memory>

namespace orvane::ui {

class GiphyPreviews : public QObject {
    Q_OBJECT
public:
    static constexpr int kConcurrent = 6;                            // downloads at once
    static constexpr qint64 kBudgetBytes = qint64(32) * 1024 * 1024; // files kept for one list
    // A cell is about 140 px; GIPHY's small renditions are 100 to 200 px wide.
    static constexpr int kMaxSide = 640;

    explicit GiphyPreviews(const GiphyClient &client, QObject *parent = nullptr);
    ~GiphyPreviews() override;

    // Queues the preview of the GIF `id`; one of the signals follows.
    void load(const QString &id, const QUrl &url);
    // Gives up what waits or is on its way (no signal follows for it); the previews
    // shown stay.
    void cancel();
    // A new list: cancel(), and the files of the previews shown are removed.
    void clear();

    int running() const { return m_running; }
    int waiting() const { return int(m_queue.size()); }
    qint64 keptBytes() const { return m_keptBytes; }

Q_SIGNALS:
    void shown(const QString &id, const QUrl &file);
    // The reason, for the log (it names no key).
    void failed(const QString &id, const QString &reason);
    // Over the budget: its file is gone, the cell shows it no more.
    void dropped(const QString &id);

private:
    struct Kept {
        QString id;
        QString path;
        qint64 bytes = 0;
    };

    void startNext();
    QCoro::Task<> fetch(QString id, QUrl url);
    // Where the GIF's bytes went; empty with the reason when they are not kept.
    QString keep(const QString &id, const QByteArray &bytes, QString &reason);
    void makeRoom(qint64 bytes);

    const GiphyClient &m_client;
    QList<std::pair<QString, QUrl>> m_queue;
    int m_running = 0;
    // The requests on their way belong to it; deleting it gives them all up.
    std::unique_ptr<QObject> m_scope;
    std::deque<Kept> m_kept; // oldest first
    qint64 m_keptBytes = 0;
    quint64 m_fileCount = 0;
    std::unique_ptr<QTemporaryDir> m_dir; // made on the first preview
};

} // namespace orvane::ui
