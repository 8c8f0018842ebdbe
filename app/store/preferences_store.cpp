#include "store/preferences_store.h"

#include "models/json.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QCoro/QCoroFuture>

namespace orvane {

PreferencesStore::PreferencesStore(QString directory, QObject *parent) : QObject(parent)
{
    if (directory.isEmpty())
        directory = defaultDirectory();
    m_path = QDir(directory).filePath(QStringLiteral("preferences.json"));

    QFile file(m_path);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) {
            m_loadError = QStringLiteral("Cannot read ") + m_path + QStringLiteral(": ") + file.errorString();
        } else {
            auto parsed = parseJson(file.readAll());
            if (!parsed || !parsed->is_object()) {
                m_loadError = m_path + QStringLiteral(" is not a JSON object");
            } else {
                for (auto it = parsed->begin(); it != parsed->end(); ++it)
                    if (it.value().is_string())
                        m_values.insert(toQString(it.key()), toQString(it.value().get<std::string>()));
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
        qWarning().noquote() << QStringLiteral("Error saving prefs: ") + error;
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
        lock.unlock();

        Json json = Json::object();
        QStringList keys = values.keys();
        keys.sort();
        for (const QString &k : keys)
            json[toStd(k)] = toStd(values.value(k));
        const QByteArray document = QByteArray::fromStdString(json.dump(2));

        QString error;
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        QSaveFile file(m_path);
        if (!file.open(QIODevice::WriteOnly) || file.write(document) != document.size() || !file.commit())
            error = QStringLiteral("Cannot write ") + m_path + QStringLiteral(": ") + file.errorString();
        else // tiles may carry service tokens: keep the file to its owner
            QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);

        lock.relock();
        m_writtenVersion = version;
        m_idle.wakeAll();
        QMetaObject::invokeMethod(this, [this, version, error] { onWritten(version, error); },
                                  Qt::QueuedConnection);
    }
}

} // namespace orvane
