#pragma once
// File permissions do not bind root, and CI runs as root: a test of what
// happens when the user may not read or write a file runs its body in a
// child process that has given up root for the "nobody" user, so the
// permission is checked by the system exactly as for an ordinary user.
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace kaldimo_test {

// The exit status of a child that could not become an ordinary user.
constexpr int kCannotDropRoot = 125;

// Runs `body` in a child process (as "nobody" when the caller is root) and
// answers what it returned (0..124), kCannotDropRoot, or -1 when no child
// could be started or it did not end normally.
inline int RunUnprivileged(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    if (::geteuid() == 0) {
      constexpr uid_t kNobody = 65534;
      if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0 ||
          ::geteuid() == 0)
        ::_exit(kCannotDropRoot);
    }
    ::_exit(body());
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace kaldimo_test
