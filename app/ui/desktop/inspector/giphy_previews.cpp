#include "ui/desktop/inspector/giphy_previews.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPointer>
#include <QSaveFile>

namespace orvane::ui {

namespace {

// The reason a downloaded preview is not shown; empty when it is a GIF the cell can play.
QString gifProblem(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return QStringLiteral("The preview could not be read");
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    if (reader.format() != "gif")
        return QStringLiteral("The preview is not a GIF");
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return QStringLiteral("The preview is not a GIF");
    if (size.width() > GiphyPreviews::kMaxSide || size.height() > GiphyPreviews::kMaxSide)
        return QStringLiteral("The preview is larger than %1 pixels a side").arg(GiphyPreviews::kMaxSide);
    return {};
}

} // namespace

GiphyPreviews::GiphyPreviews(const GiphyClient &client, QObject *parent)
    : QObject(parent), m_client(client), m_scope(std::make_unique<QObject>())
{}

GiphyPreviews::~GiphyPreviews()
{
    // First: the requests given up now find this object still whole.
    m_scope.reset();
}

void GiphyPreviews::load(const QString &id, const QUrl &url)
{
    m_queue.append({id, url});
    startNext();
}

void GiphyPreviews::cancel()
{
    m_queue.clear();
    m_running = 0;
    // Deleting the old scope aborts its requests; their answers find it gone.
    m_scope = std::make_unique<QObject>();
}

void GiphyPreviews::clear()
{
    cancel();
    for (const Kept &kept : m_kept)
        QFile::remove(kept.path);
    m_kept.clear();
    m_keptBytes = 0;
}

void GiphyPreviews::startNext()
{
    while (m_running < kConcurrent && !m_queue.isEmpty()) {
        const auto [id, url] = m_queue.takeFirst();
        ++m_running;
        fetch(id, url);
    }
}

QCoro::Task<> GiphyPreviews::fetch(QString id, QUrl url)
{
    QPointer<GiphyPreviews> self(this);
    QPointer<QObject> scope(m_scope.get());
    const GiphyDownload result = co_await m_client.preview(url, scope);
    if (!self || !scope || scope != m_scope.get())
        co_return; // given up: cancelled, cleared, or the picker went away
    --m_running;
    QString reason = result.error;
    QString path;
    if (result.ok())
        path = keep(id, result.bytes, reason);
    if (path.isEmpty())
        Q_EMIT failed(id, reason);
    else
        Q_EMIT shown(id, QUrl::fromLocalFile(path));
    if (self)
        startNext();
}

QString GiphyPreviews::keep(const QString &id, const QByteArray &bytes, QString &reason)
{
    reason = gifProblem(bytes);
    if (!reason.isEmpty())
        return {};
    makeRoom(bytes.size());
    if (!m_dir)
        m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/orvane-giphy-XXXXXX"));
    // Numbered, not named after the id: an id is the service's text.
    const QString path = m_dir->filePath(QStringLiteral("preview-%1.gif").arg(++m_fileCount));
    QSaveFile file(path);
    if (!m_dir->isValid() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        reason = QStringLiteral("The preview could not be written to ") + path;
        return {};
    }
    m_kept.push_back({id, path, bytes.size()});
    m_keptBytes += bytes.size();
    return path;
}

void GiphyPreviews::makeRoom(qint64 bytes)
{
    while (!m_kept.empty() && m_keptBytes + bytes > kBudgetBytes) {
        const Kept oldest = m_kept.front();
        m_kept.pop_front();
        m_keptBytes -= oldest.bytes;
        QFile::remove(oldest.path);
        Q_EMIT dropped(oldest.id);
    }
}

} // namespace orvane::ui
