// Method channels: values cross through the codec, every call gets exactly one answer.
#include "channels/method_channel.h"
#include "channels/value_codec.h"
#include "support/test_support.h"

#include <QDateTime>
#include <QSize>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <gtest/gtest.h>
#include <limits>

using namespace orvane::channels;
namespace test = orvane::test;

namespace {

// Both ends of a channel in one process: handle() plays the host, and call() or
// channel.invokeMethod() plays the app. The messenger is declared first because the channel keeps
// a pointer to it and must be destroyed before it.
class ChannelTest : public ::testing::Test {
protected:
    ChannelMessenger messenger;
    MethodChannel channel{QStringLiteral("test/channel"), &messenger};

    // A channel has one handler at a time, so a second call replaces the first handler within the
    // same test.
    void handle(MethodHandler handler) { messenger.setHandler(channel.name(), std::move(handler)); }

    // Goes past MethodChannel to get the raw reply with its kind, code and details; invokeMethod()
    // turns errors and missing implementations into exceptions.
    ChannelMessenger::Reply call(const QString &method, const QVariant &argument = {})
    {
        return test::waitFor(messenger.send(channel.name(), method, argument));
    }
};

struct ValueCase {
    const char *name;
    QVariant sent;
    QVariant expected; // what the other side sees
};

std::vector<ValueCase> valueCases()
{
    // The explicit length of 6 keeps the leading zero byte, which would otherwise end the string,
    // and proves that bytes cross unchanged.
    const QByteArray bytes("\x00\x01\xffPNG", 6);
    // Whole numbers arrive in the smallest fitting signed type: 4000000000 is above the int limit
    // of 2147483647 and arrives as qlonglong, while a qlonglong 5 arrives as int. A double stays a
    // double even at 15.0. String lists and hashes arrive as the general list and map.
    return {
        {"null", QVariant(), QVariant()},
        {"nullptr", QVariant::fromValue(nullptr), QVariant()},
        {"true", true, true},
        {"false", false, false},
        {"int", 42, 42},
        {"negative int", -7, -7},
        {"int64", qlonglong(1) << 40, qlonglong(1) << 40},
        {"unsigned 32-bit id", uint(4000000000u), qlonglong(4000000000u)},
        {"small int64 narrows", qlonglong(5), 5},
        {"double", 0.25, 0.25},
        {"whole double stays double", 15.0, 15.0},
        {"text", QStringLiteral("Grüße “quoted” ✓"), QStringLiteral("Grüße “quoted” ✓")},
        {"empty text", QString(), QString()},
        {"bytes", bytes, bytes},
        {"string list", QStringList{"a", "b"}, QVariantList{"a", "b"}},
        {"list", QVariantList{1, "two", 3.5, QVariant(), false}, QVariantList{1, "two", 3.5, QVariant(), false}},
        {"nested map",
         QVariantMap{{"port", 5000}, {"size", QVariantMap{{"w", 1920}, {"h", 1080}}}, {"ids", QVariantList{1, 2}}},
         QVariantMap{{"port", 5000}, {"size", QVariantMap{{"w", 1920}, {"h", 1080}}}, {"ids", QVariantList{1, 2}}}},
        {"hash becomes map", QVariantHash{{"k", "v"}}, QVariantMap{{"k", "v"}}},
    };
}

} // namespace

TEST_F(ChannelTest, EveryValueTypeCrossesBothWays)
{
    // The handler writes to this by reference while waitFor() runs, so it has to live outside the
    // loop's wait.
    QVariant seenByHandler;
    handle([&](const QString &, const QVariant &argument, MethodResult result) {
        seenByHandler = argument;
        result.success(argument);
    });
    for (const ValueCase &c : valueCases()) {
        SCOPED_TRACE(c.name);
        const QVariant answer = test::waitFor(channel.invokeMethod(QStringLiteral("echo"), c.sent));
        EXPECT_EQ(seenByHandler, c.expected);
        // Comparing values is not enough: QVariant treats an int 5 and a qlonglong 5 as equal, so
        // narrowing is visible only in the type.
        EXPECT_EQ(seenByHandler.typeId(), c.expected.typeId());
        EXPECT_EQ(answer, c.expected);
        EXPECT_EQ(answer.typeId(), c.expected.typeId());
    }
}

TEST(ValueCodec, RefusesWhatItCannotCarryAndBrokenBytes)
{
    EXPECT_FALSE(encodeValue(QDateTime::currentDateTime()).ok());
    // One unsupported value deep inside a container makes the whole encoding fail; nothing is
    // dropped silently.
    EXPECT_FALSE(encodeValue(QVariantMap{{"deep", QVariantList{QVariant::fromValue(QSize(1, 1))}}}).ok());
    // The largest unsigned 64-bit number does not fit a signed 64-bit one, so it is refused and
    // not wrapped to a negative value.
    EXPECT_FALSE(encodeValue(qulonglong(std::numeric_limits<qulonglong>::max())).ok());

    const QByteArray whole = encodeValue(QVariantMap{{"text", "hello"}, {"n", 1}}).bytes;
    // Shows that the uncut bytes decode, so the failures below come from the cuts alone.
    ASSERT_TRUE(decodeValue(whole).has_value());
    for (int cut : {0, 1, 5, int(whole.size()) - 1}) {
        SCOPED_TRACE(cut);
        EXPECT_FALSE(decodeValue(whole.left(cut)).has_value());
    }
    // A value has to use up all its bytes; a single extra one is enough for a refusal.
    EXPECT_FALSE(decodeValue(whole + QByteArray(1, '\0')).has_value()) << "trailing bytes";
    EXPECT_FALSE(decodeValue(QByteArray("\x0c\xff\xff\xff\xff", 5)).has_value()) << "count beyond the data";
    EXPECT_FALSE(decodeValue(QByteArray(1, char(99))).has_value()) << "unknown tag";
}

TEST_F(ChannelTest, ArgumentTheCodecCannotCarryFailsTheCall)
{
    bool called = false;
    handle([&](const QString &, const QVariant &, MethodResult result) {
        called = true;
        result.success();
    });
    EXPECT_THROW(test::waitFor(channel.invokeMethod(QStringLiteral("m"), QDateTime::currentDateTime())),
                 std::invalid_argument);
    // Calls reach the handler through the event loop, so it gets time to run before the flag is
    // checked.
    test::spin(std::chrono::milliseconds(20));
    EXPECT_FALSE(called);
}

TEST_F(ChannelTest, ErrorAnswerCarriesCodeMessageAndDetails)
{
    handle([](const QString &, const QVariant &, MethodResult result) {
        result.error(QStringLiteral("PERMISSION_DENIED"), QStringLiteral("No access"), QVariantMap{{"why", 3}});
    });
    // invokeMethod() rethrows the error answer as a PlatformError whose fields hold the three
    // values given to error().
    try {
        test::waitFor(channel.invokeMethod(QStringLiteral("startCapture")));
        FAIL() << "no error thrown";
    } catch (const PlatformError &e) {
        EXPECT_EQ(e.code, "PERMISSION_DENIED");
        EXPECT_EQ(e.message, "No access");
        EXPECT_EQ(e.details, QVariant(QVariantMap{{"why", 3}}));
        EXPECT_NE(QString::fromUtf8(e.what()).indexOf("PERMISSION_DENIED"), -1);
    }

    handle([](const QString &, const QVariant &, MethodResult result) {
        result.error(QStringLiteral("SERVER_ERROR"), QStringLiteral("broken"));
    });
    const auto reply = call(QStringLiteral("startCapture"));
    EXPECT_EQ(reply.kind, ChannelMessenger::Reply::Error);
    // Details left out by the handler arrive as an invalid QVariant.
    EXPECT_FALSE(reply.details.isValid());
}

TEST_F(ChannelTest, NotImplementedAnswers)
{
    // No handler on the channel at all.
    EXPECT_EQ(call(QStringLiteral("anything")).kind, ChannelMessenger::Reply::NotImplemented);
    // The same missing handler seen through MethodChannel, which throws instead of returning a
    // kind.
    EXPECT_THROW(test::waitFor(channel.invokeMethod(QStringLiteral("anything"))), NotImplementedError);

    // A handler that does not know the method.
    handle([](const QString &, const QVariant &, MethodResult result) { result.notImplemented(); });
    EXPECT_EQ(call(QStringLiteral("unknown")).kind, ChannelMessenger::Reply::NotImplemented);

    // A handler that drops its result without answering.
    handle([](const QString &, const QVariant &, MethodResult) {});
    // The result dies when the handler returns, and that alone has to answer the caller, who would
    // otherwise wait until the limit.
    EXPECT_EQ(call(QStringLiteral("forgotten")).kind, ChannelMessenger::Reply::NotImplemented);

    // Removing the handler.
    handle({});
    // An empty handler removes the entry, so the channel is back in the state the test began with.
    EXPECT_FALSE(messenger.hasHandler(channel.name()));
    EXPECT_EQ(call(QStringLiteral("gone")).kind, ChannelMessenger::Reply::NotImplemented);
}

TEST_F(ChannelTest, HandlerRunsOnTheMainThreadAndMayAnswerLater)
{
    QThread *handlerThread = nullptr;
    bool handlerRanInsideSend = false;
    // True only while invokeMethod() is on the stack. A handler called directly from it would
    // record true, so the final check proves that the call is queued.
    bool sending = false;
    handle([&](const QString &, const QVariant &, MethodResult result) {
        handlerThread = QThread::currentThread();
        handlerRanInsideSend = sending;
        // The lambda's copy of the result keeps the call open after the handler has returned.
        QTimer::singleShot(50, [result] { result.success(QStringLiteral("later")); });
    });
    sending = true;
    auto task = channel.invokeMethod(QStringLiteral("slow"));
    sending = false;
    EXPECT_EQ(test::waitFor(std::move(task)), QVariant(QStringLiteral("later")));
    EXPECT_EQ(handlerThread, QCoreApplication::instance()->thread());
    EXPECT_FALSE(handlerRanInsideSend);
}

TEST_F(ChannelTest, AnswerFromAWorkerThreadReachesTheCaller)
{
    handle([](const QString &, const QVariant &, MethodResult result) {
        // success() is called on a pool thread here, and the waiting caller on the main thread
        // must still get the value.
        QThreadPool::globalInstance()->start([result] { result.success(QByteArray("png")); });
    });
    EXPECT_EQ(test::waitFor(channel.invokeMethod(QStringLiteral("icon"))), QVariant(QByteArray("png")));
}

TEST_F(ChannelTest, OnlyTheFirstAnswerCounts)
{
    handle([](const QString &, const QVariant &, MethodResult result) {
        // Copies share one call, so an answer through either of them uses it up. The caller gets
        // 1; the 2, the error and the not-implemented answer are ignored.
        MethodResult copy = result;
        result.success(1);
        copy.success(2);
        result.error(QStringLiteral("LATE"), QStringLiteral("too late"));
        copy.notImplemented();
    });
    // Capturing starts before the call so that the message about the later answers is not missed.
    test::ConsoleCapture console;
    EXPECT_EQ(test::waitFor(channel.invokeMethod(QStringLiteral("twice"))), QVariant(1));
    test::spin(std::chrono::milliseconds(20));
    EXPECT_TRUE(console.contains("second answer"));
}

TEST_F(ChannelTest, UnencodableAnswerAndThrowingHandlerBecomeErrors)
{
    handle([](const QString &method, const QVariant &, MethodResult result) {
        if (method == "throw")
            throw std::runtime_error("boom");
        result.success(QDateTime::currentDateTime());
    });
    // The handler reported success, but a QDateTime cannot be encoded, so the caller gets an error
    // and not silence.
    EXPECT_EQ(call(QStringLiteral("date")).code, "ENCODING_ERROR");
    // An exception must not leave the event loop; its what() text becomes the message.
    const auto thrown = call(QStringLiteral("throw"));
    EXPECT_EQ(thrown.kind, ChannelMessenger::Reply::Error);
    EXPECT_EQ(thrown.code, "HANDLER_ERROR");
    EXPECT_EQ(thrown.message, "boom");
}

TEST_F(ChannelTest, CallsAreAnsweredIndependently)
{
    // Storing the result keeps the first call open; dropping it would answer that call as not
    // implemented.
    QList<MethodResult> held;
    handle([&](const QString &method, const QVariant &argument, MethodResult result) {
        if (method == "hold")
            held.append(result);
        else
            result.success(argument);
    });
    auto first = channel.invokeMethod(QStringLiteral("hold"));
    auto second = channel.invokeMethod(QStringLiteral("echo"), 2);
    EXPECT_EQ(test::waitFor(std::move(second)), QVariant(2));
    // The first call was sent before the second, so it must have reached the handler by now. The
    // check also guards first() against an empty list.
    ASSERT_EQ(held.size(), 1);
    held.first().success(1);
    EXPECT_EQ(test::waitFor(std::move(first)), QVariant(1));
}
