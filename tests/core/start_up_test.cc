// The start-up steps that are not forms: the port source from the options,
// the link, the device.
#include "core/start_up.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/program_options.h"

namespace vornix {
namespace {

std::unique_ptr<PortSource> Source(const std::vector<std::string>& args,
                                   const std::filesystem::path& root = "/nonexistent-root") {
  const ProgramOptions options = ParseProgramOptions(args);
  EXPECT_EQ(options.error, "");
  auto built = PortSource::Build(options, root);
  if (!built.ok()) {
    ADD_FAILURE() << built.error();
    return nullptr;
  }
  return std::move(built).value();
}

TEST(StartLink, TheSimulatedProgrammerAnswersOnLpt1) {
  ProgramState state;
  auto source = Source({"--simulate"});
  ASSERT_NE(source, nullptr);
  const LinkStartUp link = StartLink(state, *source);
  EXPECT_TRUE(link.linked);
  EXPECT_FALSE(state.session.DemoMode);
  EXPECT_EQ(state.lptBase[0], 0x378);
  EXPECT_EQ(state.portTypeText, "  BIDIRECTIONAL");
  EXPECT_TRUE(state.session.link.attached());
  EXPECT_EQ(state.session.link.lptNumber, 1);
}

TEST(StartLink, WithoutAnswerOrPortTheProgramRunsInDemoModeAndSaysWhy) {
  struct Case {
    std::vector<std::string> args;
    std::string firstLine;
  } cases[] = {
      // No /proc/sys/dev/parport under this root: no port at all.
      {{}, "No parallel port was found: /proc/sys/dev/parport lists none."},
      {{"--simulate=no-power"}, "The programmer did not answer on LPT1."},
  };
  for (const Case& c : cases) {
    ProgramState state;
    auto source = Source(c.args);
    ASSERT_NE(source, nullptr);
    const LinkStartUp link = StartLink(state, *source);
    EXPECT_FALSE(link.linked);
    EXPECT_TRUE(state.session.DemoMode);
    EXPECT_EQ(link.title, "NO PROGRAMMER");
    EXPECT_EQ(link.notice.substr(0, c.firstLine.size()), c.firstLine) << link.notice;
    EXPECT_NE(link.notice.find("demonstration mode"), std::string::npos);
  }
}

TEST(PortSource, ABadSimulatorFileIsRefusedWithItsReason) {
  const ProgramOptions options = ParseProgramOptions({"--simulate=image=/nonexistent/X.HEX"});
  ASSERT_EQ(options.error, "");
  const auto built = PortSource::Build(options);
  ASSERT_FALSE(built.ok());
  EXPECT_EQ(built.error(), "--simulate: image /nonexistent/X.HEX: File not found");
}

// The simulator's files: a name that is not a file is refused at once (a
// FIFO would block the start for ever), and a name or a file's contents
// with an escape sequence in them reach the terminal shown, not obeyed.
TEST(PortSource, SimulatorFilesThatAreNotFilesOrCarryControlsAreRefusedSafely) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vornix-core-files";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "D.HEX");
  ASSERT_EQ(::mkfifo((dir / "PIPE.HEX").c_str(), 0600), 0);
  std::ofstream(dir / "STATE") << "VORNIX SIMULATED PART 1\npart 16C84\n\x1B[2Jwipe\nend\n";
  struct Case {
    std::string option;
    std::string error;
  } cases[] = {
      {"image=" + (dir / "D.HEX").string(), "--simulate: image " + (dir / "D.HEX").string() + ": D.HEX is a directory."},
      {"image=" + (dir / "PIPE.HEX").string(),
       "--simulate: image " + (dir / "PIPE.HEX").string() + ": PIPE.HEX is not a regular file."},
      {"image=/nonexistent/\x1B[2J.HEX", "--simulate: image /nonexistent/^[[2J.HEX: File not found"},
      {"state=" + (dir / "STATE").string(), "^[[2Jwipe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    const ProgramOptions options = ParseProgramOptions({"--simulate=" + c.option});
    ASSERT_EQ(options.error, "");
    const auto built = PortSource::Build(options);
    ASSERT_FALSE(built.ok());
    EXPECT_NE(built.error().find(c.error), std::string::npos) << built.error();
    EXPECT_EQ(built.error().find('\x1B'), std::string::npos) << built.error();
  }
  std::filesystem::remove_all(dir);
}

TEST(PortSource, RealPortsComeFromTheProcTable) {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "vornix-core-proc";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "proc/sys/dev/parport/parport1");
  {
    std::ofstream(root / "proc/sys/dev/parport/parport1/base-addr") << "632\t1656\n";
  }
  auto source = Source({}, root);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->machine(), nullptr);
  EXPECT_EQ(source->table().lptBase[0], 0);
  EXPECT_EQ(source->table().lptBase[1], 632);
  std::filesystem::remove_all(root);
}

TEST(StartUpDevice, TheRequestedDeviceWithAnErasedBuffer) {
  ProgramState state;
  state.requestedDevice = 12;  // 16C84
  state.session.buffer.program[5] = 0x1234;
  const DeviceSelection sel = StartUpDevice(state);
  EXPECT_EQ(state.session.deviceIndex, 12);
  EXPECT_EQ(state.session.deviceName, "16C84");
  EXPECT_EQ(sel.lblDevice, "16C84");
  EXPECT_EQ(state.session.buffer.programTop, 1023);
  EXPECT_EQ(state.session.buffer.program[5], 0x3FFF);
  EXPECT_EQ(state.session.buffer.idText[0], "7F") << "the label shows the cleared ID";
  EXPECT_EQ(state.session.buffer.id[0], 0x3FFF) << "the part gets erased ID words";
}

}  // namespace
}  // namespace vornix
