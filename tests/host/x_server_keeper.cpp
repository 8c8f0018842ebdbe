// Holds one X connection for the whole test program. An X server without a window
// manager resets when its last client leaves, and a connection made during that reset
// is refused; with this one open, the tests' own connections never meet a reset.
#include <QThread>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

namespace {

class XServerKeeper : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            return;
        // The previous test program may just have left: wait out the reset.
        for (int attempt = 0; attempt < 40; ++attempt) {
            m_connection = xcb_connect(nullptr, nullptr);
            if (!xcb_connection_has_error(m_connection))
                return;
            xcb_disconnect(m_connection);
            m_connection = nullptr;
            QThread::msleep(50);
        }
    }
    void TearDown() override
    {
        if (m_connection)
            xcb_disconnect(m_connection);
        m_connection = nullptr;
    }

private:
    xcb_connection_t *m_connection = nullptr;
};

[[maybe_unused]] ::testing::Environment *const keeper = ::testing::AddGlobalTestEnvironment(new XServerKeeper);

} // namespace
