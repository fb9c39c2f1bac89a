/*
 * Turns the first end signal into a request that other code polls through EndRequested, and fills
 * closed standard descriptors.
 */
#include "cli/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include <fmt/format.h>

#include "base/end_request.h"

namespace vornix::cli {

namespace {

void OnEndSignal(int sig) { RequestEnd(sig); }

}  // namespace

std::string SignalName(int sig) {
  switch (sig) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    case SIGQUIT: return "SIGQUIT";
  }
  return fmt::format("signal {}", sig);
}

std::string InterruptedText() {
  const int reason = EndRequested();
  // Zero or a negative value names no signal, so the text stays empty.
  if (reason <= 0) return {};
  return "interrupted by " + SignalName(reason);
}

void InstallEndSignals() {
  struct sigaction sa {};
  sa.sa_handler = OnEndSignal;
  // Nothing extra is blocked while the handler runs.
  sigemptyset(&sa.sa_mask);
  // No SA_RESTART: a blocking read or wait returns, and its caller looks.
  sa.sa_flags = SA_RESETHAND;
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) ::sigaction(sig, &sa, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
}

void KeepStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    // Only EBADF means closed; any other result leaves the descriptor alone.
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = ::open("/dev/null", O_RDONLY);
    // open takes the lowest free number, normally fd itself; otherwise the descriptor is moved
    // there and the spare closed.
    if (opened >= 0 && opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
}

}  // namespace vornix::cli
