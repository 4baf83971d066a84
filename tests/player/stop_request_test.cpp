#include "Stop_Request.h"

#include <csignal>
#include <gtest/gtest.h>
#include <poll.h>

namespace {

bool readable(int fd) {
    pollfd watch{fd, POLLIN, 0};
    return ::poll(&watch, 1, 0) == 1 && (watch.revents & POLLIN);
}

} // namespace

TEST(StopRequest, ASignalWaitsForTheEventLoopInsteadOfEndingTheProcess) {
    TStop_Request& request = TStop_Request::instance();
    request.catch_signals({SIGHUP, SIGTERM});
    EXPECT_EQ(request.take(), 0);
    EXPECT_FALSE(readable(request.wake_fd()));

    std::raise(SIGHUP);
    EXPECT_TRUE(readable(request.wake_fd()));
    EXPECT_EQ(request.take(), SIGHUP);
    EXPECT_FALSE(readable(request.wake_fd()));
    EXPECT_EQ(request.take(), 0);

    // Requests that pile up before the loop looks are one stop, not a full pipe that blocks the handler.
    for (int i = 0; i < 100000; ++i)
        request.request(SIGTERM);
    EXPECT_EQ(request.take(), SIGTERM);
    EXPECT_FALSE(readable(request.wake_fd()));
}
