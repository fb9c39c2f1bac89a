// Runs the built vornix-cli as a whole process, with standard input from a
// string and standard output and error caught in files, in a temporary
// directory of the test's own; and writes the HEX files the tests feed it
// with the program's own writer.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/hex_input.h"
#include "hexfile/hex_writer.h"
#include "json_parse.h"
#include "support/temp_dir.h"

extern char** environ;

namespace vornix::cli::testing {

namespace fs = std::filesystem;

struct Ran {
  int code = -1;
  std::string out;
  std::string err;
  // Standard output as lines, without their line ends.
  std::vector<std::string> lines() const {
    std::vector<std::string> v;
    std::istringstream s(out);
    for (std::string l; std::getline(s, l);) v.push_back(l);
    return v;
  }
  bool says(const std::string& text) const { return out.find(text) != std::string::npos; }
  testjson::Value json() const { return testjson::Parse(out); }
};

using vornix::testing::ReadFile;
using vornix::testing::WriteFile;

// The buffer of a session of the device, erased, to fill and save.
inline Buffer Erased(const DeviceInfo& device) {
  Session s;
  PrepareSession(s, device);
  return s.buffer;
}

// Starts vornix-cli with `args` and the file actions given; the pid, or -1.
inline pid_t SpawnCli(const std::vector<std::string>& args, const posix_spawn_file_actions_t* actions) {
  std::vector<std::string> all{VORNIX_CLI};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, VORNIX_CLI, actions, nullptr, argv.data(), environ) != 0) {
    ADD_FAILURE() << "cannot start " << VORNIX_CLI;
    return -1;
  }
  return pid;
}

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp.ok()); }

  // vornix-cli with these arguments, run in `dir`.
  Ran Cli(const std::vector<std::string>& args, const std::string& input = "") const {
    Ran r;
    const fs::path in = dir / ".stdin", out = dir / ".stdout", err = dir / ".stderr";
    WriteFile(in, input);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    if (closeStdout)
      posix_spawn_file_actions_addclose(&actions, 1);
    else
      posix_spawn_file_actions_addopen(&actions, 1, stdoutPath.empty() ? out.c_str() : stdoutPath.c_str(),
                                       O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    const pid_t pid = SpawnCli(args, &actions);
    posix_spawn_file_actions_destroy(&actions);
    if (pid < 0) return r;
    int status = 0;
    waitpid(pid, &status, 0);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = ReadFile(out);
    r.err = ReadFile(err);
    return r;
  }

  // The buffer as a HEX file in `dir`, as the program itself writes it.
  std::string Hex(const std::string& name, const Buffer& buffer, const DeviceInfo& device) const {
    WriteFile(dir / name, FormatHexRecords(buffer, device, false));
    return name;
  }

  vornix::testing::TempDir temp{"cli"};
  const fs::path dir = temp.path();
  // Where the next runs' standard output goes instead of being caught: a
  // path (/dev/full), or nowhere at all (closed).
  std::string stdoutPath;
  bool closeStdout = false;
};

}  // namespace vornix::cli::testing
