// What the phone keeps of its desktop, as it reads it back: the pinned certificate
// among it.
#include "store/phone_link_memory.h"

#include <gtest/gtest.h>

using namespace orvane;

TEST(PhoneLinkMemory, KeepsThePinnedFingerprintAndRefusesOneThatDoesNotRead)
{
    PhoneLinkMemory memory{.name = "Desk", .host = "127.0.0.1", .port = 5000, .token = "t"};
    EXPECT_FALSE(memory.toJson().contains("fingerprint")) << "a pairing in the clear pins nothing";
    EXPECT_EQ(PhoneLinkMemory::fromJson(memory.toJson()), memory);

    memory.fingerprint = QByteArray(32, '\x7f');
    const Json stored = memory.toJson();
    EXPECT_EQ(stored["fingerprint"], "7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f");
    EXPECT_EQ(PhoneLinkMemory::fromJson(stored), memory);

    for (const char *bad : {"", "abc", "zz00000000000000000000000000000000000000000000000000000000000000"}) {
        Json broken = stored;
        broken["fingerprint"] = bad;
        EXPECT_THROW(PhoneLinkMemory::fromJson(broken), DecodeError) << bad;
    }
    Json notText = stored;
    notText["fingerprint"] = 7;
    EXPECT_THROW(PhoneLinkMemory::fromJson(notText), DecodeError);
}
