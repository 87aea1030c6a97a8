#pragma once
// Kills a working child process at a chosen moment, for tests of what survives SIGKILL: the child
// reports each piece of work it has finished (an int) through a pipe, the parent kills it after a
// delay and returns the last report it got, so the test can check the files against it.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>

namespace testsupport {

/// Forks a child that runs `work(reportFd)`, which must never return (it ends by `_exit` or by the
/// kill), and kills it with SIGKILL after `delay`: counted from the child's first report when
/// `fromFirstReport` (on a slow machine the child's start alone can take longer than any delay),
/// else from the fork. Returns the last value reported (0: none), or -1 when the child could not
/// be started or died on its own.
inline int killChildAfter(const std::function<void(int reportFd)>& work, std::chrono::microseconds delay,
                          bool fromFirstReport = false) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        work(fds[1]);
        _exit(5);  // the work is not meant to end
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return -1;
    }
    int last = 0;
    auto readReports = [&](int timeoutMs) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return false;
        int value;
        const ssize_t n = read(fds[0], &value, sizeof value);
        if (n == sizeof value) last = value;
        return n > 0;
    };
    if (fromFirstReport) readReports(5000);
    const auto killAt = std::chrono::steady_clock::now() + delay;
    while (std::chrono::steady_clock::now() < killAt) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(killAt - std::chrono::steady_clock::now());
        if (!readReports(static_cast<int>(left.count())) && left.count() > 0) break;
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    while (readReports(0)) {
    }
    close(fds[0]);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? last : -1;
}

/// Reports `value` to the parent; false when the pipe is gone.
inline bool report(int reportFd, int value) { return write(reportFd, &value, sizeof value) == sizeof value; }

}  // namespace testsupport
