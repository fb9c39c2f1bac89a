#include "platform/shell.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/files.h"

#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>
#define VORNIX_HAVE_IOPERM 1
#else
#define VORNIX_HAVE_IOPERM 0
#endif

namespace vornix {

#if VORNIX_HAVE_IOPERM
namespace {
constexpr unsigned long kAllPorts = 65536;
}  // namespace
#endif

std::string ShellPath(const char* shellEnvironment) {
  if (shellEnvironment && *shellEnvironment) return shellEnvironment;
  return "/bin/sh";
}

// A set-user-ID or set-group-ID program (installed so for direct port I/O)
// gets no $SHELL from the environment, and its shell runs as the real user.
Result<int, RunTimeError> RunShell() { return RunShell(ShellPath(::secure_getenv("SHELL"))); }

Result<int, RunTimeError> RunShell(const std::string& shell) {
  int exitStatus = 0;
  termios savedModes{};
  const bool haveTerminal = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &savedModes) == 0;

  // The child tells us through this pipe why exec failed; a successful exec
  // closes it.
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return Fail(RunTimeErrorFromErrno(errno));

  // As system() does: the keyboard's signals are the shell's while it runs.
  struct sigaction ignore {
  }, oldInt{}, oldQuit{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGINT, &ignore, &oldInt);
  ::sigaction(SIGQUIT, &ignore, &oldQuit);

  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(SIGINT, &dfl, nullptr);
    ::sigaction(SIGQUIT, &dfl, nullptr);
    // Port access granted for direct I/O goes with fork and exec: the shell
    // has no use for it. (Giving access up needs no privilege.)
#if VORNIX_HAVE_IOPERM
    ::ioperm(0, kAllPorts, 0);
#endif
    char* const argv[] = {const_cast<char*>(shell.c_str()), nullptr};
    const bool dropped = (::getegid() == ::getgid() || ::setgid(::getgid()) == 0) &&
                         (::geteuid() == ::getuid() || ::setuid(::getuid()) == 0);
    if (dropped) {
      if (shell.find('/') != std::string::npos)
        ::execv(shell.c_str(), argv);
      else
        ::execvp(shell.c_str(), argv);
    }
    const int err = errno;
    [[maybe_unused]] ssize_t n = ::write(pipeFds[1], &err, sizeof err);
    ::_exit(127);
  }

  int startErr = 0;
  if (pid < 0) {
    startErr = errno;
  } else {
    ::close(pipeFds[1]);
    pipeFds[1] = -1;
    int childErr = 0;
    ssize_t n;
    do n = ::read(pipeFds[0], &childErr, sizeof childErr);
    while (n < 0 && errno == EINTR);
    if (n == static_cast<ssize_t>(sizeof childErr)) startErr = childErr;
    int status = 0;
    pid_t w;
    do w = ::waitpid(pid, &status, 0);
    while (w < 0 && errno == EINTR);
    if (w == pid && !startErr)
      exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 0;
  }
  ::close(pipeFds[0]);
  if (pipeFds[1] >= 0) ::close(pipeFds[1]);
  ::sigaction(SIGINT, &oldInt, nullptr);
  ::sigaction(SIGQUIT, &oldQuit, nullptr);

  if (haveTerminal) {
    // A job-control shell may have left its own process group in the
    // foreground; take the terminal back (ignoring the SIGTTOU that this
    // raises from a background group) and restore its modes.
    sigset_t block, old;
    sigemptyset(&block);
    sigaddset(&block, SIGTTOU);
    ::sigprocmask(SIG_BLOCK, &block, &old);
    ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
    ::tcsetattr(STDIN_FILENO, TCSADRAIN, &savedModes);
    ::sigprocmask(SIG_SETMASK, &old, nullptr);
  }
  // "File not found" alone would not say that it is the shell that is missing.
  if (startErr) return Fail(NamingFile(RunTimeErrorFromErrno(startErr), shell));
  return exitStatus;
}

}  // namespace vornix
