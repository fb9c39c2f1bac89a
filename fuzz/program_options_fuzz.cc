// The command line: the program's own "--" options, --simulate=... with the
// simulator's option list, and the rest that becomes the command tail. The
// input is split into arguments at NUL bytes and line feeds. Any arguments
// parse without a crash, a leak or undefined behaviour; an error is one line
// without a control character (it goes to the terminal as it is); options
// that were accepted are consistent.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/program_options.h"
#include "fuzz/fuzz_input.h"
#include "sim/sim_options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using vornix::fuzz::Check;
  static std::vector<std::string>* args = new std::vector<std::string>;  // reused across inputs
  vornix::fuzz::SplitArguments(vornix::fuzz::AsText(data, size), *args);

  const auto parsed = vornix::ParseProgramOptions(*args);
  if (!parsed.ok()) {
    Check(parsed.error().rfind("vornix: ", 0) == 0, "an error names the program");
    Check(!vornix::fuzz::HasControlCharacters(parsed.error()), "an error holds no control character");
    return 0;
  }
  const vornix::ProgramOptions& o = *parsed;
  if (o.simulate) {
    Check(vornix::sim::ParseSimOptions(*o.simulate).ok(), "an accepted --simulate parses again");
    for (const std::string& a : *args) Check(a.rfind("--port=", 0) != 0, "--simulate is accepted only without --port");
  }
  std::size_t tail = 0, words = 0;
  bool dashH = false;
  for (const std::string& a : *args)
    if (a.rfind("--", 0) != 0) {
      tail += a.size() + 1;
      ++words;
      dashH = a == "-h";
    }
  // "-h" alone asks for help and leaves no command tail.
  if (words == 1 && dashH) {
    Check(o.help && o.commandLine.empty(), "-h alone is a request for help");
    return 0;
  }
  Check(o.commandLine.size() == (tail == 0 ? 0 : tail - 1), "the command tail is the other arguments joined");
  // As typed: the classic parser upper-cases what it needs itself, and a file
  // name keeps the case it has on disk.
  std::string joined;
  bool first = true;
  for (const std::string& a : *args)
    if (a.rfind("--", 0) != 0) {
      if (!first) joined += ' ';
      joined += a;
      first = false;
    }
  Check(o.commandLine == joined, "the command tail is the other arguments as typed");
  return 0;
}
