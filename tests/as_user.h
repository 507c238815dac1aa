// Checks of what an ordinary user meets where file modes matter. The
// super-user, as whom the tests run in CI, may open any file; so such checks
// run in a child process that first becomes an ordinary user.
#pragma once

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace kelmu {

// The user the child runs as: nobody when the tests run as the super-user,
// else the user who runs them.
inline bool RunAsSuperUser() { return ::geteuid() == 0; }
inline uid_t ChildUid() { return RunAsSuperUser() ? 65534 : ::geteuid(); }
inline gid_t ChildGid() { return RunAsSuperUser() ? 65534 : ::getegid(); }

// Gives a folder or file the test made to the child's user (a link itself,
// not what it points to).
inline bool GiveToChild(const std::string& path) {
  return ::lchown(path.c_str(), ChildUid(), ChildGid()) == 0;
}

// Runs `checks` in a child process as ChildUid(); the child's failures are
// printed by the child and come back as one. A child still running after
// `seconds` is ended, so that a check that would wait for ever fails.
inline ::testing::AssertionResult InChildAsUser(const std::function<void()>& checks,
                                                unsigned seconds = 20) {
  const uid_t uid = ChildUid();
  const gid_t gid = ChildGid();
  std::fflush(nullptr);  // nothing buffered is printed twice
  const pid_t child = ::fork();
  if (child < 0) return ::testing::AssertionFailure() << "no child process";
  if (child == 0) {
    if (RunAsSuperUser() && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0))
      _exit(3);
    std::signal(SIGALRM, SIG_DFL);
    ::alarm(seconds);
    checks();
    std::fflush(nullptr);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return ::testing::AssertionFailure() << "the child was lost";
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return ::testing::AssertionSuccess();
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
    return ::testing::AssertionFailure() << "the child did not finish within " << seconds << " s";
  if (WIFEXITED(status) && WEXITSTATUS(status) == 3)
    return ::testing::AssertionFailure() << "the child could not become user " << uid;
  return ::testing::AssertionFailure() << "the child failed (wait status " << status << ")";
}

}  // namespace kelmu
