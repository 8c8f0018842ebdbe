// Entry point of the pointer suite: its windows live on an X server of their own,
// so windows that other test programs open on the shared display can never cover
// them and take the pointer, and the Qt platform is xcb (real X11 windows).
#include "support/test_support.h"

#include <QGuiApplication>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Starts Xvfb on a free display (-displayfd writes its number once it is ready) and
// points DISPLAY at it; the server's process id, or -1.
pid_t startOwnXServer()
{
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    const pid_t server = fork();
    if (server == 0) {
        close(ready[0]);
        const std::string fd = std::to_string(ready[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
               "+extension", "XTEST", static_cast<char *>(nullptr));
        _exit(127);
    }
    close(ready[1]);
    std::string number;
    char c = 0;
    while (server > 0) {
        const ssize_t got = read(ready[0], &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got != 1 || c == '\n')
            break;
        number += c;
    }
    close(ready[0]);
    if (server <= 0 || number.empty())
        return -1;
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return server;
}

} // namespace

int main(int argc, char **argv)
{
    const pid_t server = startOwnXServer();
    qputenv("QT_QPA_PLATFORM", server > 0 ? "xcb" : "offscreen");
    orvane::test::prepareEnvironment();
    int result = 0;
    {
        QGuiApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    if (server > 0) {
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
    }
    return result;
}
