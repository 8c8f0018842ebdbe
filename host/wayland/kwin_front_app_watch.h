#pragma once
// The application in front on KDE Plasma (KWin on Wayland), which offers no toplevel
// list to ordinary programs: a small KWin script, loaded over KWin's scripting interface,
// calls this object back on the session bus whenever a window is activated. Only calls
// from KWin itself are taken.
#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QTemporaryFile>
#include <optional>

namespace orvane::host {

class KWinFrontAppWatch : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.github.orvane.FrontApp")
public:
    static inline const QString kObjectPath = QStringLiteral("/io/github/orvane/FrontApp");
    static inline const QString kPluginName = QStringLiteral("orvane-front-app");
    static constexpr int kMaxAppIdLength = 512;

    explicit KWinFrontAppWatch(QDBusConnection bus, QObject *parent = nullptr);
    ~KWinFrontAppWatch() override; // unloads the script

    enum class State { loading, running, failed };
    // Loads the script once (later calls do nothing).
    void start();
    State state() const { return m_state; }
    // What the script last reported ("" when no window is active).
    QString activeAppId() const { return m_appId; }

    // The script's text, calling back `service` (this connection's unique name).
    static QByteArray scriptFor(const QString &service);

public Q_SLOTS:
    // Called by the script: the activated window's desktop file name or class.
    Q_SCRIPTABLE void activated(const QString &appId);

private:
    void load();
    void fail(const QString &why);

    QDBusConnection m_bus;
    QTemporaryFile m_script;
    State m_state = State::loading;
    bool m_started = false;
    QString m_appId;
};

} // namespace orvane::host
