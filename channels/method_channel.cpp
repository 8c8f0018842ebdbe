#include "channels/method_channel.h"

#include "channels/value_codec.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHash>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QPointer>
#include <atomic>
#include <coroutine>
#include <optional>

namespace orvane::channels {

Q_LOGGING_CATEGORY(lcChannels, "orvane.channels")

namespace {

// An answer on its way back: values travel as codec bytes so the caller gets its own copy.
struct EncodedReply {
    // The default matters: a default-constructed EncodedReply already is the "not implemented"
    // answer, and both ~State and notImplemented send it as such.
    ChannelMessenger::Reply::Kind kind = ChannelMessenger::Reply::NotImplemented;
    QByteArray value;
    QString code;
    QString message;
    // Empty when the error carries no details; an encoded value takes at least its tag byte, so
    // the two cases cannot be confused.
    QByteArray details;
};

// Where the answer of one call lands and the coroutine that waits for it.
struct CallSlot {
    std::optional<EncodedReply> reply;
    // Null until the caller suspends, and null again once delivery has taken it.
    std::coroutine_handle<> waiter;
};

// Holds a plain pointer: the awaiting coroutine keeps the slot alive, and GCC 12
// mishandles awaiter temporaries that own resources.
struct ReplyAwaiter {
    CallSlot *slot;
    // An answer already in the slot is used without suspending; otherwise the handle is parked for
    // the delivery to resume.
    bool await_ready() const noexcept { return slot->reply.has_value(); }
    void await_suspend(std::coroutine_handle<> handle) noexcept { slot->waiter = handle; }
    EncodedReply await_resume() { return std::move(*slot->reply); }
};

ChannelMessenger::Reply decodeReply(const EncodedReply &encoded)
{
    ChannelMessenger::Reply reply;
    reply.kind = encoded.kind;
    reply.code = encoded.code;
    reply.message = encoded.message;
    if (encoded.kind == ChannelMessenger::Reply::Value) {
        auto value = decodeValue(encoded.value);
        if (!value) {
            // A value that does not decode becomes an error, so the caller cannot mistake it for a
            // null answer.
            reply.kind = ChannelMessenger::Reply::Error;
            reply.code = QStringLiteral("DECODING_ERROR");
            reply.message = QStringLiteral("The answer could not be decoded");
            return reply;
        }
        reply.value = *value;
    } else if (encoded.kind == ChannelMessenger::Reply::Error && !encoded.details.isEmpty()) {
        // Undecodable details turn into an invalid QVariant; the error's code and message still
        // get through.
        reply.details = decodeValue(encoded.details).value_or(QVariant());
    }
    return reply;
}

} // namespace

// The base is initialised before the members, so what() is composed while both parameters still
// hold their text; the moves come after. Code "E1" and message "gone" give "E1: gone".
PlatformError::PlatformError(QString code_, QString message_, QVariant details_)
    : std::runtime_error((code_ + QStringLiteral(": ") + message_).toStdString()), code(std::move(code_)),
      message(std::move(message_)), details(std::move(details_))
{}

NotImplementedError::NotImplementedError(const QString &channel, const QString &method)
    : std::runtime_error(
        QStringLiteral("No implementation found for method %1 on channel %2").arg(method, channel).toStdString())
{}

// -- MethodResult ------------------------------------------------------------------

struct MethodResult::State {
    QString channel;
    QString method;
    // Becomes null when the messenger is destroyed, so a handler may keep a result longer than the
    // messenger lives; deliver checks it before queuing.
    QPointer<ChannelMessenger> messenger;
    std::shared_ptr<CallSlot> slot;
    std::atomic<bool> answered = false;

    // The last copy of a result going away unanswered still owes the caller an answer.
    ~State()
    {
        // exchange tests and sets in one step, so two copies answering at the same moment cannot
        // both win. The same flag tells the destructor whether an answer is still owed.
        if (!answered.exchange(true))
            deliver(EncodedReply{});
    }

    bool claim()
    {
        if (!answered.exchange(true))
            return true;
        qCWarning(lcChannels).noquote()
            << QStringLiteral("Channel %1: a second answer to \"%2\" was ignored").arg(channel, method);
        return false;
    }

    // The caller resumes from its own event loop turn, never inside the handler.
    // Not while the application is going away: then the last copy of a result can be
    // in a queued call that Qt deletes with its event queue locked, and posting from
    // there would wait on that lock for ever (the program hung on quit). Nobody is
    // left to resume then.
    void deliver(EncodedReply reply)
    {
        ChannelMessenger *target = messenger.data();
        if (!target || QCoreApplication::closingDown())
            return;
        QMetaObject::invokeMethod(
            target,
            [slot = slot, reply = std::move(reply)]() mutable {
                slot->reply = std::move(reply);
                if (auto waiter = std::exchange(slot->waiter, nullptr))
                    waiter.resume();
            },
            Qt::QueuedConnection);
    }
};

MethodResult::MethodResult(std::shared_ptr<State> state) : m_state(std::move(state)) {}

void MethodResult::success(const QVariant &value) const
{
    // Claiming comes before encoding, so a value that cannot be encoded still uses up the one
    // answer and reaches the caller as ENCODING_ERROR.
    if (!m_state->claim())
        return;
    EncodeResult encoded = encodeValue(value);
    EncodedReply reply;
    if (encoded.ok()) {
        reply.kind = ChannelMessenger::Reply::Value;
        reply.value = std::move(encoded.bytes);
    } else {
        qCWarning(lcChannels).noquote() << QStringLiteral("Channel %1: the answer to \"%2\" cannot be sent: %3")
                                               .arg(m_state->channel, m_state->method, encoded.error);
        reply.kind = ChannelMessenger::Reply::Error;
        reply.code = QStringLiteral("ENCODING_ERROR");
        reply.message = encoded.error;
    }
    m_state->deliver(std::move(reply));
}

void MethodResult::error(const QString &code, const QString &message, const QVariant &details) const
{
    if (!m_state->claim())
        return;
    EncodedReply reply;
    reply.kind = ChannelMessenger::Reply::Error;
    reply.code = code;
    reply.message = message;
    // An invalid QVariant means no details. If encoding fails, only the details are lost and the
    // error itself is still delivered.
    if (details.isValid()) {
        EncodeResult encoded = encodeValue(details);
        if (encoded.ok())
            reply.details = std::move(encoded.bytes);
        else
            qCWarning(lcChannels).noquote() << QStringLiteral("Channel %1: error details of \"%2\" dropped: %3")
                                                   .arg(m_state->channel, m_state->method, encoded.error);
    }
    m_state->deliver(std::move(reply));
}

void MethodResult::notImplemented() const
{
    if (!m_state->claim())
        return;
    m_state->deliver(EncodedReply{});
}

// -- ChannelMessenger --------------------------------------------------------------

struct ChannelMessenger::Private {
    QHash<QString, MethodHandler> handlers;
};

ChannelMessenger::ChannelMessenger(QObject *parent) : QObject(parent), d(std::make_unique<Private>()) {}

ChannelMessenger::~ChannelMessenger() = default;

ChannelMessenger &ChannelMessenger::instance()
{
    // Lives for the whole process, like the host's plug-ins that register on it.
    static ChannelMessenger *messenger = new ChannelMessenger;
    return *messenger;
}

void ChannelMessenger::setHandler(const QString &channel, MethodHandler handler)
{
    if (handler)
        d->handlers.insert(channel, std::move(handler));
    else
        d->handlers.remove(channel);
}

bool ChannelMessenger::hasHandler(const QString &channel) const { return d->handlers.contains(channel); }

QCoro::Task<ChannelMessenger::Reply> ChannelMessenger::send(const QString &channel, const QString &method,
                                                            const QVariant &argument)
{
    // Encoding happens before anything is queued, so a bad argument never reaches the handler. As
    // this is a coroutine, the exception surfaces when the task is awaited.
    EncodeResult encoded = encodeValue(argument);
    if (!encoded.ok())
        throw std::invalid_argument(
            QStringLiteral("Invalid argument for %1 on %2: %3").arg(method, channel, encoded.error).toStdString());

    auto state = std::make_shared<MethodResult::State>();
    state->channel = channel;
    state->method = method;
    state->messenger = this;
    state->slot = std::make_shared<CallSlot>();
    // Copied before state moves into the lambda. This local lives in the coroutine frame and keeps
    // the slot valid for the awaiter's plain pointer, while the lambda becomes the only owner of
    // the State, so dropping it triggers the fallback answer.
    auto slot = state->slot;

    // The handler runs from the event loop, as a call from the other side would.
    QMetaObject::invokeMethod(
        this,
        [this, channel, method, bytes = std::move(encoded.bytes), state = std::move(state)]() mutable {
            // Looked up when the call runs, not when it is sent, so a handler registered in
            // between is used. The copy lets a handler replace or remove itself while it is
            // running.
            const MethodHandler handler = d->handlers.value(channel);
            if (!handler)
                return; // the dropped result answers "not implemented"
            const QVariant argumentCopy = decodeValue(bytes).value_or(QVariant());
            MethodResult result(std::move(state));
            try {
                // The handler gets a copy of result, which leaves this one to report an exception.
                // If the handler answered before throwing, claim ignores the second answer.
                handler(method, argumentCopy, result);
            } catch (const std::exception &e) {
                result.error(QStringLiteral("HANDLER_ERROR"), QString::fromUtf8(e.what()));
            }
        },
        Qt::QueuedConnection);

    ReplyAwaiter awaiter{slot.get()};
    const EncodedReply reply = co_await awaiter;
    co_return decodeReply(reply);
}

// -- MethodChannel -----------------------------------------------------------------

MethodChannel::MethodChannel(QString name, ChannelMessenger *messenger)
    : m_name(std::move(name)), m_messenger(messenger ? messenger : &ChannelMessenger::instance())
{}

QCoro::Task<QVariant> MethodChannel::invokeMethod(const QString &method, const QVariant &argument) const
{
    // Copies: the caller's references and this handle need not outlive the first suspension.
    const QString channel = m_name;
    const QString methodName = method;
    // The argument needs no copy: send starts at once and encodes it before its first suspension.
    ChannelMessenger::Reply reply = co_await m_messenger->send(channel, methodName, argument);
    switch (reply.kind) {
    case ChannelMessenger::Reply::Value: co_return reply.value;
    case ChannelMessenger::Reply::Error: throw PlatformError(reply.code, reply.message, reply.details);
    case ChannelMessenger::Reply::NotImplemented: break;
    }
    // Reached for the "not implemented" kind, whether the channel has no handler, the handler
    // declined the method or it dropped the result unanswered.
    throw NotImplementedError(channel, methodName);
}

} // namespace orvane::channels
