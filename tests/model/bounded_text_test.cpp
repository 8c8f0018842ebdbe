// Bounded texts: the cut, where it falls, and activity entries read from a file.
#include "models/action_result.h"
#include "models/bounded_text.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

// Checks that a text longer than kMaxTextLength is cut to fit with the marker counted in, from
// whichever end TextCut gives up, and that activity entries apply the same cut to each of their
// texts. Lengths are in UTF-16 units, and a cut must not split a surrogate pair. The first test
// works on single strings around the limit; the second takes one oversized entry through both
// fromJson and bounded().
const QString kCut = QStringLiteral("…");
const QString kPair = QStringLiteral("😀"); // two UTF-16 units

TEST(BoundedText, CutsLongTextsAtEitherEnd)
{
    struct Case {
        const char *name;
        QString text;
        TextCut cut;
        QString expected;
    };
    const QString fits(kMaxTextLength, u'a');
    const QString over = QString(kMaxTextLength, u'a') + u'b';
    const QList<Case> cases = {
        {"empty", QString(), TextCut::keepStart, QString()},
        {"fits", fits, TextCut::keepStart, fits},
        {"fitsAtEnd", fits, TextCut::keepEnd, fits},
        {"oneOver", over, TextCut::keepStart, QString(kMaxTextLength - 1, u'a') + kCut},
        {"oneOverAtEnd", over, TextCut::keepEnd, kCut + QString(kMaxTextLength - 2, u'a') + u'b'},
        // A pair across the cut goes whole.
        {"pairAtCut", QString(kMaxTextLength - 2, u'a') + kPair + "tail", TextCut::keepStart,
         QString(kMaxTextLength - 2, u'a') + kCut},
        {"pairAtCutAtEnd", "head" + kPair + QString(kMaxTextLength - 2, u'a'), TextCut::keepEnd,
         kCut + QString(kMaxTextLength - 2, u'a')},
        {"pairs", kPair.repeated(3000), TextCut::keepStart, kPair.repeated(2047) + kCut},
        {"pairsAtEnd", kPair.repeated(3000), TextCut::keepEnd, kCut + kPair.repeated(2047)},
        {"huge", QString(2 * 1024 * 1024, u'x'), TextCut::keepStart, QString(kMaxTextLength - 1, u'x') + kCut},
    };
    for (const Case &c : cases) {
        const QString bounded = boundedText(c.text, c.cut);
        EXPECT_EQ(bounded, c.expected) << c.name;
        EXPECT_LE(bounded.size(), kMaxTextLength) << c.name;
        EXPECT_TRUE(bounded.isValidUtf16()) << c.name;
    }
    // Another bound cuts by the same rules.
    EXPECT_EQ(boundedText(QString(kMaxNameLength, u'a'), kMaxNameLength), QString(kMaxNameLength, u'a'));
    EXPECT_EQ(boundedText(QString(kMaxNameLength - 2, u'a') + kPair + u'b', kMaxNameLength),
              QString(kMaxNameLength - 2, u'a') + kCut);
    EXPECT_EQ(boundedText(kPair + QString(kMaxNameLength, u'a'), kMaxNameLength, TextCut::keepEnd),
              kCut + QString(kMaxNameLength - 1, u'a'));
}

TEST(BoundedText, EveryTextOfAnActivityEntry)
{
    const std::string big(1024 * 1024, 'x');
    const Json stored = {{"id", big},         {"tileId", big},     {"tileLabel", big},
                         {"deviceName", big}, {"actionType", big}, {"status", big},
                         {"message", big},    {"startedAt", 1},    {"completedAt", 2}};
    const QString expected = QString(kMaxTextLength - 1, u'x') + kCut;
    // An entry read from storage and one filled in directly and then bounded must come out alike.
    for (const ActionResult &entry : {ActionResult::fromJson(stored),
                                      ActionResult{.id = QString::fromStdString(big),
                                      .tileId = QString::fromStdString(big),
                                      .tileLabel = QString::fromStdString(big),
                                      .deviceName = QString::fromStdString(big),
                                      .actionType = QString::fromStdString(big),
                                      .status = QString::fromStdString(big),
                                      .message = QString::fromStdString(big),
                                      .startedAt = 1,
                                      .completedAt = 2}
                                          .bounded()}) {
        EXPECT_LT(entry.toJson().dump().size(), 32u * 1024); // from 7 MiB
        for (const QString &text :
             {entry.id, entry.tileId, entry.tileLabel, entry.deviceName, entry.actionType, entry.status, entry.message})
            EXPECT_EQ(text, expected);
        // The cut leaves the times alone.
        EXPECT_EQ(entry.startedAt, 1);
        EXPECT_EQ(entry.completedAt, 2);
    }
}

} // namespace
