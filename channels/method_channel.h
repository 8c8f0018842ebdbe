#pragma once
// In-process method channels between the app logic and the host's plug-ins.
//
// A call carries a method name and one value (maps with text keys, lists, text,
// integers, doubles, booleans, QByteArray, null). Values cross through the value
// codec, so each side works on its own copy. Every call is answered exactly once:
// a value, an error (code, message, details) or "not implemented". Handlers run on
// the main thread and may answer later.
#include <QObject>
#include <QString>
#include <QVariant>
#include <QCoro/QCoroTask>
#include <functional>
#include <memory>
#include <stdexcept>

namespace orvane::channels {

// An error answer, thrown by MethodChannel::invokeMethod.
struct PlatformError : std::runtime_error {
    PlatformError(QString code, QString message, QVariant details = {});
    QString code;
    QString message;
    QVariant details;
};

// Thrown by MethodChannel::invokeMethod when nothing handles the channel or method.
struct NotImplementedError : std::runtime_error {
    explicit NotImplementedError(const QString &channel, const QString &method);
};

// The one-shot answer handed to a handler. Copies share the same call; only the
// first answer counts, later ones are ignored. A call whose every copy is dropped
// without an answer is answered "not implemented".
class MethodResult {
public:
    void success(const QVariant &value = {}) const;
    void error(const QString &code, const QString &message, const QVariant &details = {}) const;
    void notImplemented() const;

    struct State;
    explicit MethodResult(std::shared_ptr<State> state);

private:
    std::shared_ptr<State> m_state;
};

using MethodHandler = std::function<void(const QString &method, const QVariant &argument, MethodResult result)>;

// The registry of channel handlers of one process (the host registers, the app calls).
class ChannelMessenger : public QObject {
    Q_OBJECT
public:
    explicit ChannelMessenger(QObject *parent = nullptr);
    ~ChannelMessenger() override;

    // The process-wide messenger.
    static ChannelMessenger &instance();

    // Replaces the channel's handler; an empty handler removes it.
    void setHandler(const QString &channel, MethodHandler handler);
    bool hasHandler(const QString &channel) const;

    struct Reply;
    // Encodes the argument, runs the handler on the main thread, decodes the answer.
    QCoro::Task<Reply> send(const QString &channel, const QString &method, const QVariant &argument);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

struct ChannelMessenger::Reply {
    enum Kind { Value, Error, NotImplemented } kind = NotImplemented;
    QVariant value;
    QString code;
    QString message;
    QVariant details;
};

// The app-side handle of a named channel.
class MethodChannel {
public:
    explicit MethodChannel(QString name, ChannelMessenger *messenger = nullptr);

    // The answered value; throws PlatformError or NotImplementedError.
    QCoro::Task<QVariant> invokeMethod(const QString &method, const QVariant &argument = {}) const;

    const QString &name() const { return m_name; }

private:
    QString m_name;
    ChannelMessenger *m_messenger;
};

} // namespace orvane::channels
