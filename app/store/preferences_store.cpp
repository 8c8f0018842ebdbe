#include "store/preferences_store.h"

#include "logging.h"
#include "models/json.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QCoro/QCoroFuture>
#include <algorithm>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace orvane {

namespace {
constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

// Removes all but the newest `keep` copies beside `path`, never `justMade`. The names
// carry UTC times, so name order is age order.
void pruneBrokenCopies(const QString &path, const QString &justMade, int keep)
{
    const QFileInfo info(path);
    const QRegularExpression pattern(QStringLiteral("^") + QRegularExpression::escape(info.fileName())
                                     + QRegularExpression::escape(QLatin1String(PreferencesStore::kBrokenCopyInfix))
                                     + QStringLiteral("\\d{8}-\\d{6}(-\\d{2})?$"));
    QDir dir = info.absoluteDir();
    QStringList older;
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
        if (pattern.match(name).hasMatch() && dir.filePath(name) != justMade)
            older << name;
    std::sort(older.begin(), older.end());
    while (older.size() > keep - 1)
        dir.remove(older.takeFirst());
}

// Keeps the file at `path` beside it before it is written over: its bytes copied to
// a new owner-only file, or, when it cannot be read, the file itself renamed. Returns
// an error text when it could not be kept (the caller then must not write over it).
QString keepAside(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {}; // gone meanwhile: nothing to lose
    if (!info.isFile()) {
        qCWarning(lcStore).noquote() << path + QStringLiteral(" is not a file: no copy of it can be kept");
        return {};
    }
    QFile source(path);
    std::optional<QByteArray> bytes;
    if (source.open(QIODevice::ReadOnly)) {
        QByteArray read = source.readAll();
        if (source.error() == QFileDevice::NoError)
            bytes = std::move(read);
    }

    const QString stem = path + QLatin1String(PreferencesStore::kBrokenCopyInfix)
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString error = QStringLiteral("no free name");
    for (int n = 0; n < 100; ++n) {
        const QString copyPath = n == 0 ? stem : stem + QStringLiteral("-%1").arg(n, 2, 10, QLatin1Char('0'));
        if (QFileInfo::exists(copyPath) || QFileInfo(copyPath).isSymLink())
            continue;
        bool kept = false;
        if (bytes) {
            QFile copy(copyPath);
            if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly)) {
                if (QFileInfo::exists(copyPath))
                    continue; // taken meanwhile
                error = copy.errorString();
                break;
            }
            kept = copy.write(*bytes) == bytes->size() && copy.flush();
            error = copy.errorString();
#ifdef Q_OS_UNIX
            // On disk before the new document can replace the old one.
            if (kept && ::fsync(copy.handle()) != 0) {
                kept = false;
                error = qt_error_string(errno);
            }
#endif
            copy.close();
            if (!kept)
                QFile::remove(copyPath);
        } else {
            // Unreadable: the file itself goes aside, untouched.
            QFile original(path);
            kept = original.rename(copyPath);
            error = original.errorString();
        }
        if (!kept)
            break;
        qCWarning(lcStore).noquote() << QStringLiteral("The preferences that did not load were kept as ") + copyPath;
        pruneBrokenCopies(path, copyPath, PreferencesStore::kBrokenCopiesKept);
        return {};
    }
    return QStringLiteral("Cannot keep a copy of ") + path + QStringLiteral(" (") + error
        + QStringLiteral("), so it is left as it is");
}
} // namespace

PreferencesStore::PreferencesStore(QString directory, QObject *parent) : QObject(parent)
{
    if (directory.isEmpty())
        directory = defaultDirectory();
    m_path = QDir(directory).filePath(QStringLiteral("preferences.json"));

    const QFileInfo info(m_path);
    if (info.isSymLink() && !info.exists()) {
        // Writes go to the link's target; until then there is nothing to load.
        m_loadError = m_path + QStringLiteral(" links to ") + info.symLinkTarget()
            + QStringLiteral(", which does not exist");
    } else if (info.exists()) {
        QFile file(m_path);
        QByteArray bytes;
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        if (!file.isOpen() || file.error() != QFileDevice::NoError) {
            m_loadError = QStringLiteral("Cannot read ") + m_path + QStringLiteral(": ") + file.errorString();
            m_keepBeforeWrite = true;
        } else if (auto parsed = parseJson(bytes); !parsed || !parsed->is_object()) {
            m_loadError = m_path + QStringLiteral(" is not a JSON object");
            m_keepBeforeWrite = true;
        } else {
            std::optional<QString> notText; // the first key whose value is not a text
            for (auto it = parsed->begin(); it != parsed->end(); ++it) {
                if (it.value().is_string())
                    m_values.insert(toQString(it.key()), toQString(it.value().get<std::string>()));
                else if (!notText)
                    notText = toQString(it.key()).left(64);
            }
            if (notText) { // a write would drop those values
                m_loadError = m_path + QStringLiteral(": the value of \"") + *notText
                    + QStringLiteral("\" is not a text");
                m_keepBeforeWrite = true;
            }
        }
    }

    m_writer = QThread::create([this] { writerLoop(); });
    m_writer->setObjectName(QStringLiteral("preferences-writer"));
    m_writer->start();
}

PreferencesStore::~PreferencesStore()
{
    flush();
    for (const auto &waiter : std::as_const(m_waiters))
        waiter->done.finish(); // written by the flush above
    {
        QMutexLocker lock(&m_mutex);
        m_stopping = true;
        m_wake.wakeAll();
    }
    m_writer->wait();
    delete m_writer;
}

QString PreferencesStore::defaultDirectory()
{
    const QString fromEnv = qEnvironmentVariable("ORVANE_CONFIG_DIR");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

std::optional<QString> PreferencesStore::getString(const QString &key) const
{
    auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

void PreferencesStore::setStringNow(const QString &key, const QString &value)
{
    m_values.insert(key, value);
    QMutexLocker lock(&m_mutex);
    m_pendingValues = m_values; // implicitly shared: no copy of the texts here
    m_pendingVersion = ++m_version;
    m_wake.wakeAll();
}

void PreferencesStore::keepFileBeforeOverwrite()
{
    QMutexLocker lock(&m_mutex);
    m_keepBeforeWrite = true;
}

QCoro::Task<> PreferencesStore::setString(const QString &key, const QString &value)
{
    setStringNow(key, value);
    const quint64 version = m_version;
    auto waiter = std::make_shared<Waiter>();
    waiter->version = version;
    waiter->done.start();
    QFuture<void> written = waiter->done.future();
    m_waiters.append(waiter);
    co_await written;
    if (!waiter->error.isEmpty())
        throw std::runtime_error(waiter->error.toStdString());
}

void PreferencesStore::onWritten(quint64 version, const QString &error)
{
    if (!error.isEmpty())
        qCWarning(lcStore).noquote() << QStringLiteral("Error saving prefs: ") + error;
    // Every save whose document is now superseded on disk is done.
    const auto finished = m_waiters;
    m_waiters.clear();
    for (const auto &waiter : finished) {
        if (waiter->version > version) {
            m_waiters.append(waiter);
            continue;
        }
        waiter->error = error;
        waiter->done.finish();
    }
}

void PreferencesStore::flush()
{
    QMutexLocker lock(&m_mutex);
    while (m_writtenVersion < m_pendingVersion)
        m_idle.wait(&m_mutex);
}

void PreferencesStore::writerLoop()
{
    QMutexLocker lock(&m_mutex);
    while (true) {
        while (!m_stopping && m_pendingVersion == m_writtenVersion)
            m_wake.wait(&m_mutex);
        if (m_pendingVersion == m_writtenVersion && m_stopping)
            return;
        const QHash<QString, QString> values = m_pendingValues;
        const quint64 version = m_pendingVersion;
        const bool keepFirst = std::exchange(m_keepBeforeWrite, false);
        lock.unlock();

        Json json = Json::object();
        QStringList keys = values.keys();
        keys.sort();
        // Appended, not looked up: an ordered_json key lookup walks every earlier key.
        auto &members = static_cast<Json::object_t::Container &>(json.get_ref<Json::object_t &>());
        for (const QString &k : keys)
            members.emplace_back(toStd(k), toStd(values.value(k)));
        const QByteArray document = QByteArray::fromStdString(json.dump(2));

        QDir().mkpath(QFileInfo(m_path).absolutePath());
        QString error = keepFirst ? keepAside(m_path) : QString();
        const bool notKept = !error.isEmpty();
        if (!notKept) {
            QSaveFile file(m_path);
            if (!file.open(QIODevice::WriteOnly) || file.write(document) != document.size() || !file.commit())
                error = QStringLiteral("Cannot write ") + m_path + QStringLiteral(": ") + file.errorString();
            else // tiles may carry service tokens: keep the file to its owner
                QFile::setPermissions(m_path, kOwnerOnly);
        }

        lock.relock();
        if (notKept)
            m_keepBeforeWrite = true; // still there: try again with the next write
        m_writtenVersion = version;
        m_idle.wakeAll();
        QMetaObject::invokeMethod(
            this, [this, version, error] { onWritten(version, error); }, Qt::QueuedConnection);
    }
}

} // namespace orvane
