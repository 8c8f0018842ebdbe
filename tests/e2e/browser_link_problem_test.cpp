// The browser deck in real Chromium inside the phone's network namespace, the real
// headless desktop in the desktop's: the page loads and is greeted, then an nftables
// rule closes the link port, and the page says what it can tell of the failed link.
#include "net_namespaces.h"
#include "orvane_process.h"
#include "support/test_support.h"
#include "web_driver.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace orvane::test;
using namespace std::chrono_literals;

namespace {

struct PageCase {
    const char *name;
    QString rule;
    QString title;
};

void PrintTo(const PageCase &c, std::ostream *os) { *os << c.name; }

QString text(WebDriver &browser, const char *id)
{
    const auto value = browser.execute(QString("return document.getElementById('%1').textContent").arg(id));
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

class BrowserLinkProblem : public ::testing::TestWithParam<PageCase> {};

TEST_P(BrowserLinkProblem, ThePageSaysWhatItCanTell)
{
    if (const QString why = NetNamespaces::unavailableReason(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    if (const QString why = WebDriver::unavailableReason(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const PageCase &c = GetParam();
    NetNamespaces net;
    ASSERT_TRUE(net.ok()) << net.error.toStdString();
    OrvaneProcess desktop;
    desktop.writeDocument(kOneTileDocument);
    desktop.environment.insert("ORVANE_BROADCAST_ADDR", net.broadcast);
    {
        InNamespace inDesktop(net.desktop);
        ASSERT_TRUE(inDesktop.ok());
        ASSERT_TRUE(desktop.start({"--headless", "--pair", "--port", "53117"})) << desktop.errors().toStdString();
    }
    QString code = desktop.nextPairingCode();
    ASSERT_FALSE(code.isEmpty());

    // chromedriver and Chromium start from this thread, so they live in the phone's namespace.
    InNamespace inPhone(net.phone);
    ASSERT_TRUE(inPhone.ok());
    WebDriver browser;
    ASSERT_TRUE(browser.start()) << browser.lastError.toStdString();
    browser.navigate("http://10.213.7.1:53117/deck");
    ASSERT_TRUE(browser.waitFor("return !document.getElementById('pairView').hidden"
                                " && document.getElementById('pairStatus').textContent.startsWith('Enter code')"));

    // The desktop goes away (the page's link with it), a firewall rule comes up, and the
    // desktop comes back behind it: the next code needs a new link, which the rule stops.
    ASSERT_TRUE(desktop.stop());
    ASSERT_TRUE(net.setDesktopRules(c.rule)) << net.error.toStdString();
    {
        InNamespace inDesktop(net.desktop);
        ASSERT_TRUE(inDesktop.ok());
        ASSERT_TRUE(desktop.start({"--headless", "--pair", "--port", "53117"})) << desktop.errors().toStdString();
    }
    code = desktop.nextPairingCode();
    ASSERT_FALSE(code.isEmpty());
    for (QChar digit : code)
        ASSERT_TRUE(browser.click(QString("button[data-digit='%1']").arg(digit)));
    ASSERT_TRUE(browser.waitFor("return !document.getElementById('linkProblem').hidden", 20s));
    EXPECT_EQ(text(browser, "linkProblemTitle"), c.title);
    EXPECT_FALSE(text(browser, "linkProblemReason").isEmpty());
    EXPECT_FALSE(text(browser, "linkProblemStep").isEmpty());
    const QString dir = QFileInfo(QStringLiteral(ORVANE_EXE)).absoluteDir().filePath("screenshots");
    QDir().mkpath(dir);
    browser.screenshot(dir + QString("/browser-link-problem-%1.png").arg(c.name));
    ASSERT_TRUE(browser.click("#linkProblemOk"));
    EXPECT_TRUE(browser.waitFor("return document.getElementById('linkProblem').hidden"));
}

// The page was served by "Desk", which greeted it before the rule went in.
INSTANTIATE_TEST_SUITE_P(
    Rules, BrowserLinkProblem,
    ::testing::Values(PageCase{"Drop", "ip saddr 10.213.7.2 tcp dport 53117 drop",
                               "No answer from Desk at 10.213.7.1:53117"},
                      PageCase{"Reject", "ip saddr 10.213.7.2 tcp dport 53117 reject with icmpx type admin-prohibited",
                               "Desk at 10.213.7.1:53117 turned the link away"},
                      PageCase{"Reset", "ip saddr 10.213.7.2 tcp dport 53117 reject with tcp reset",
                               "Desk at 10.213.7.1:53117 turned the link away"}),
    [](const ::testing::TestParamInfo<PageCase> &param) { return std::string(param.param.name); });

} // namespace
