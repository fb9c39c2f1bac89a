// StartUp step by step against a recording screen, on simulated machines:
// which forms come in which order, what the link ends up on, and what the
// buffer and the state hold when the main window opens.
#include "core/start_up.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/dos_shell.h"
#include "core/port_source.h"
#include "core/program_options.h"
#include "link/commands.h"
#include "support/temp_dir.h"

namespace vornix {
namespace {

// Reports a failure and returns null when the options do not parse or the source cannot be built.
// The default root does not exist, so the ports of the machine running the tests stay out of the
// result.
std::unique_ptr<PortSource> Source(const std::vector<std::string>& args,
                                   const std::filesystem::path& root = "/nonexistent-root") {
  const auto parsed = ParseProgramOptions(args);
  if (!parsed.ok()) {
    ADD_FAILURE() << parsed.error();
    return nullptr;
  }
  const ProgramOptions& options = *parsed;
  auto built = PortSource::Build(options, root);
  if (!built.ok()) {
    ADD_FAILURE() << built.error();
    return nullptr;
  }
  // A unique_ptr cannot be copied, so the result has to be moved out.
  return std::move(built).value();
}

// Every call by name; the forms answer as scripted.
class RecordingScreen final : public StartUpScreen {
 public:
  // The screen reads the state at the moment of each call, so the state passed in must outlive it
  // and be the one StartUp works on.
  explicit RecordingScreen(ProgramState& state) : state_(state) {}
  std::vector<std::string> calls;
  // The answer of NoPortsForm: true goes on in demo mode, false ends the program.
  bool noPortsDemo = false;
  // Answers for the communication error form, used up from the front, one for each time it is
  // shown.
  std::deque<CommunicationErrorChoice> choices;
  std::vector<std::string> whyNots;
  // What the buffer held when the HEX file was to be loaded.
  std::int16_t firstWordAtLoad = 0;
  // Taken when ShowId is called, because the ID words are erased by the time StartUp returns while
  // the label still shows the cleared ID.
  std::string idTextAtShowId;

  void LoadForms() override { calls.push_back("LoadForms"); }
  void ClearScreen() override { calls.push_back("ClearScreen"); }
  void Beep() override { calls.push_back("Beep"); }
  bool NoPortsForm() override {
    calls.push_back("NP");
    return noPortsDemo;
  }
  void IllegalFileName() override { calls.push_back("IllegalFileName"); }
  void ShowDevice(const DeviceSelection& sel) override { calls.push_back("ShowDevice " + sel.lblDevice); }
  void ShowOptions(bool idGiven) override { calls.push_back(idGiven ? "ShowOptions id" : "ShowOptions"); }
  void LoadRecentFiles() override { calls.push_back("LoadRecentFiles"); }
  void NonExistentPortForm() override { calls.push_back("LN"); }
  CommunicationErrorChoice CommunicationErrorForm(const std::string& whyNot) override {
    calls.push_back("LE");
    whyNots.push_back(whyNot);
    // Running out of answers fails the test and returns Exit, which ends StartUp instead of
    // letting it probe and ask again without end.
    if (choices.empty()) {
      ADD_FAILURE() << "LE shown more often than scripted";
      return CommunicationErrorChoice::Exit;
    }
    const CommunicationErrorChoice c = choices.front();
    choices.pop_front();
    return c;
  }
  // The port type is part of the recorded call, leading blanks included: "     STANDARD" gives
  // "LD" followed by six blanks.
  void SplashForm() override { calls.push_back("LD " + state_.portTypeText); }
  void ShowId() override {
    calls.push_back("ShowId");
    idTextAtShowId = state_.session.buffer.idText[0];
  }
  void ConfigToControls() override { calls.push_back("ConfigToControls"); }
  void LoadHexFile() override {
    calls.push_back("LoadHexFile " + state_.hexFileName);
    firstWordAtLoad = state_.session.buffer.program[0];
  }
  void DrawProgramPage() override { calls.push_back("DrawProgramPage"); }
  void UpdateChecksum() override { calls.push_back("UpdateChecksum"); }
  void ShowMainWindow() override { calls.push_back("MF"); }
  void RestoreScreen() override { calls.push_back("RestoreScreen"); }

  // Matches a call by its whole text or by its name followed by a blank. "LD" thus finds "LD
  // BIDIRECTIONAL", and "LoadHexFile" finds the call whatever path follows.
  bool Called(const std::string& name) const {
    for (const std::string& c : calls)
      if (c == name || c.rfind(name + " ", 0) == 0) return true;
    return false;
  }

 private:
  ProgramState& state_;
};

// Opening a port would touch its registers: with no port at all, it must not happen.
class NoPortMayOpen final : public PortOpener {
 public:
  // Returning null after the failure lets StartUp go on as with a port that could not be opened,
  // so the test still finishes.
  std::unique_ptr<PortIo> Open(int lpt, std::uint16_t, std::string*) override {
    ADD_FAILURE() << "LPT" << lpt << " opened";
    return nullptr;
  }
};

class StartUpTest : public ::testing::Test {
 protected:
  // Runs StartUp with the simulator options and the classic command line.
  StartUpEnd Run(const std::string& simulate, const std::string& commandLine,
                 const std::string& directory = "/nonexistent-dir") {
    // An empty simulate string still gives "--simulate=", which selects the simulator with its
    // defaults.
    source = Source({"--simulate=" + simulate});
    if (!source) return StartUpEnd::Ended;
    StartUpInput input;
    input.commandLine = commandLine;
    // The default directory does not exist, so an empty command line, which asks for the settings
    // file, finds none there.
    input.currentDirectory = directory;
    input.ports = source->table();
    input.opener = &source->opener();
    input.clock = source->clock();
    return StartUp(state, input, screen);
  }
  // Valid only after Run has built a simulated source; a source for real ports has no machine, and
  // its machine() is null.
  sim::SimulatedProgrammer& programmer() { return source->machine()->programmer(); }

  ProgramState state;
  // Declared after state, because members are built in this order and the screen binds to state.
  RecordingScreen screen{state};
  std::unique_ptr<PortSource> source;
};

TEST_F(StartUpTest, TheWholeSequenceOnALinkedProgrammer) {
  EXPECT_EQ(Run("", "P84"), StartUpEnd::WindowClosed);
  // The sequence has no Beep, NP or LN because the port exists, no LE because the probe succeeds,
  // and no LoadHexFile because the line names no file.
  EXPECT_EQ(screen.calls, (std::vector<std::string>{"LoadForms", "ClearScreen", "ShowDevice 16C84", "ShowOptions",
                                                    "LoadRecentFiles", "LD   BIDIRECTIONAL", "ShowId",
                                                    "ConfigToControls", "DrawProgramPage", "UpdateChecksum", "MF"}));
  const Session& s = state.session;
  EXPECT_FALSE(s.DemoMode);
  EXPECT_EQ(s.link.lptNumber, 1);
  EXPECT_EQ(s.link.portMode, PortMode::Bidirectional);
  EXPECT_EQ(state.lptBase[0], 0x378);
  EXPECT_EQ(state.startDirectory, "/nonexistent-dir");
  ASSERT_NE(source->clock(), nullptr);
  EXPECT_EQ(&s.link.clock(), source->clock()) << "the simulator's lines need no settling time";
  EXPECT_EQ(s.deviceName, "16C84");
  EXPECT_EQ(s.buffer.reserved, (std::array<std::uint32_t, 3>{0x3FFF, 0x3FFF, 0x3FFF}));
  // Without an ID option the label shows the cleared ID, the words are erased.
  EXPECT_EQ(screen.idTextAtShowId, "7F");
  EXPECT_EQ(s.buffer.id, (std::array<std::int16_t, 4>{0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF}));
  // The programmer was probed and told about the bidirectional port.
  const sim::WireLog sent = sim::TransfersOf(programmer().wireLog());
  // The probe comes first, then the announcement in two bytes. The second of these carries the
  // status choice: 0x5A with status on, as here, and 0xA5 with it off.
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0], sim::WireEntry::Sent(0, 0));
  EXPECT_EQ(sent[1].lo, 0x9A);
  EXPECT_EQ(sent[2].lo, 0x5A);
}

TEST_F(StartUpTest, AnIdOptionKeepsItsWordsAndLabel) {
  EXPECT_EQ(Run("", "BYPASS ID:12"), StartUpEnd::WindowClosed);
  EXPECT_TRUE(state.idFromSettings);
  // Two digits were given; the two missing ones become 0, not the erased value 0x3FFF.
  EXPECT_EQ(state.session.buffer.id, (std::array<std::int16_t, 4>{1, 2, 0, 0}));
  EXPECT_FALSE(screen.Called("ShowId")) << "start-up leaves the label of the option";
  EXPECT_FALSE(screen.Called("LD")) << "BYPASS: no splash";
}

TEST_F(StartUpTest, NoPortAndDemoTouchesNoRegisterAndShowsNoSplash) {
  ProgramOptions none = ParseProgramOptions({}).value();
  auto real = PortSource::Build(none, "/nonexistent-root");
  ASSERT_TRUE(real.ok());
  ASSERT_FALSE(real.value()->table().any());
  // input.ports stays at its default, an empty table, so StartUp has nothing to open; this opener
  // fails the test if it tries.
  NoPortMayOpen opener;
  StartUpInput input;
  input.opener = &opener;
  screen.noPortsDemo = true;
  EXPECT_EQ(StartUp(state, input, screen), StartUpEnd::WindowClosed);
  EXPECT_TRUE(state.session.DemoMode);
  EXPECT_FALSE(state.session.link.attached());
  // The first two calls are LoadForms and ClearScreen, so the missing port is reported before a
  // device is shown.
  EXPECT_EQ(screen.calls[2], "Beep");
  EXPECT_EQ(screen.calls[3], "NP");
  EXPECT_FALSE(screen.Called("LD"));
  EXPECT_FALSE(screen.Called("LE"));
  EXPECT_TRUE(screen.Called("MF"));
  EXPECT_EQ(state.portTypeText, "");
}

TEST_F(StartUpTest, NoPortAndExitEndsTheProgramBeforeTheCommandLine) {
  NoPortMayOpen opener;
  StartUpInput input;
  input.opener = &opener;
  input.commandLine = "P84";
  EXPECT_EQ(StartUp(state, input, screen), StartUpEnd::Ended);
  // No ShowDevice appears although the line says P84: the program ends before the line is applied.
  // RestoreScreen still runs, as on the other ways out.
  EXPECT_EQ(screen.calls, (std::vector<std::string>{"LoadForms", "ClearScreen", "Beep", "NP", "RestoreScreen"}));
  EXPECT_EQ(ExitCodeOf(StartUpEnd::Ended), 1);
  // -LPT4 with no port at all: NP comes first, and DEMO goes on.
  ProgramState again;
  // A fresh state and screen, so that nothing from the ended run can answer for the second one.
  RecordingScreen demo(again);
  demo.noPortsDemo = true;
  input.commandLine = "-LPT4";
  EXPECT_EQ(StartUp(again, input, demo), StartUpEnd::WindowClosed);
  EXPECT_FALSE(demo.Called("LN"));
}

TEST_F(StartUpTest, AutoDetectSkipsAMissingLpt1) {
  EXPECT_EQ(Run("ports=2,lpt=2", "BYPASS"), StartUpEnd::WindowClosed);
  // A missing port leaves its slot at 0 and the others do not move up: LPT2 stays at index 1, and
  // the search passes over the empty slot.
  EXPECT_EQ(state.lptBase[0], 0);
  EXPECT_EQ(state.lptBase[1], 0x278);
  EXPECT_EQ(state.session.link.lptNumber, 2);
  EXPECT_EQ(state.session.link.dataRegister, 0x278);
  EXPECT_FALSE(screen.Called("LE"));
}

TEST_F(StartUpTest, APortThatIsNotInstalledEndsAtLn) {
  struct Case {
    const char* simulate;
    const char* line;
  } cases[] = {
      // LPT3 asked for is missing, although LPT1 holds a programmer.
      {"ports=1", "-LPT3"},
      {"ports=1", "-LPT4"},
      {"ports=1+2", "/LPT9"},
  };
  for (const Case& c : cases) {
    // The state carries over from case to case while Run replaces the source, so the link is
    // detached from the old port first.
    state.session.link.Detach();
    screen.calls.clear();
    EXPECT_EQ(Run(c.simulate, c.line), StartUpEnd::Ended) << c.line;
    // The end is compared, not the whole list, because the calls before it do not matter here. LN
    // is final: unlike LE it offers no choice.
    const std::vector<std::string> tail(screen.calls.end() - 3, screen.calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Beep", "LN", "RestoreScreen"})) << c.line;
    EXPECT_FALSE(screen.Called("MF"));
    // A programmer on another port must not be probed when the user named a port that is missing.
    EXPECT_EQ(programmer().transfers(), 0u) << c.line << ": nothing was sent";
  }
}

TEST_F(StartUpTest, AFailedProbeThenAutoDetectFindsTheProgrammerElsewhere) {
  // LPT1 is installed but the programmer sits on LPT2. Since -LPT1 was asked for, only that port
  // is probed at first, and it takes this answer to widen the search.
  screen.choices = {CommunicationErrorChoice::AutoDetect};
  EXPECT_EQ(Run("ports=1+2,lpt=2", "-LPT1"), StartUpEnd::WindowClosed);
  const std::vector<std::string> le = {"ClearScreen", "Beep", "LE", "ClearScreen"};
  // std::search looks for the four calls in direct succession, so another call between them would
  // fail the test.
  EXPECT_NE(std::search(screen.calls.begin(), screen.calls.end(), le.begin(), le.end()), screen.calls.end());
  EXPECT_EQ(state.session.link.lptNumber, 2);
  // The three registers follow from the base: data at 0x278, status one above and control two
  // above. A link left half on LPT1 would show here.
  EXPECT_EQ(state.session.link.dataRegister, 0x278);
  EXPECT_EQ(state.session.link.statusRegister, 0x279);
  EXPECT_EQ(state.session.link.controlRegister, 0x27A);
  EXPECT_TRUE(screen.Called("LD"));
  EXPECT_EQ(screen.whyNots, (std::vector<std::string>{""}));
}

TEST_F(StartUpTest, DemoOnTheCommunicationErrorForm) {
  // Without power the search fails as well, so the form comes up a second time and Demo is taken.
  // A third showing would find no answer left and fail the test.
  screen.choices = {CommunicationErrorChoice::AutoDetect, CommunicationErrorChoice::Demo};
  EXPECT_EQ(Run("no-power", ""), StartUpEnd::WindowClosed);
  EXPECT_TRUE(state.session.DemoMode);
  EXPECT_EQ(state.portTypeText, "");
  EXPECT_FALSE(screen.Called("LD"));
  // The link stays on the port of the failed probe.
  EXPECT_EQ(state.session.link.lptNumber, 1);
  EXPECT_TRUE(screen.Called("MF"));
}

TEST_F(StartUpTest, ExitOnTheCommunicationErrorFormEndsTheProgram) {
  screen.choices = {CommunicationErrorChoice::Exit};
  EXPECT_EQ(Run("no-power", "P84"), StartUpEnd::Ended);
  const std::vector<std::string> tail(screen.calls.end() - 4, screen.calls.end());
  // The first ClearScreen follows the form, as it does after AutoDetect; the second belongs to the
  // program's end, just before the screen is restored.
  EXPECT_EQ(tail, (std::vector<std::string>{"LE", "ClearScreen", "ClearScreen", "RestoreScreen"}));
  EXPECT_FALSE(screen.Called("MF"));
}

TEST_F(StartUpTest, StandardOnABidirectionalPortSkipsTheTest) {
  EXPECT_EQ(Run("port=bidirectional", "STANDARD"), StartUpEnd::WindowClosed);
  EXPECT_EQ(state.portTypeText, "     STANDARD");
  EXPECT_TRUE(screen.Called("LD      STANDARD"));
  EXPECT_EQ(state.session.link.portMode, PortMode::Standard);
  // Reading the data lines is how a bidirectional port would be told from a standard one, so a
  // count of 0 shows that STANDARD skipped the test and did not merely override its result.
  EXPECT_EQ(programmer().accessCounts().dataReads, 0u) << "the data lines were never read";
  // Nothing is announced on a standard port: only the probe went out.
  EXPECT_EQ(sim::TransfersOf(programmer().wireLog()).size(), 1u);
}

TEST_F(StartUpTest, AStandardPortIsDetectedAsSuch) {
  // Here the line does not say STANDARD, so the mode can only come from the detection.
  EXPECT_EQ(Run("port=standard", "BYPASS"), StartUpEnd::WindowClosed);
  EXPECT_EQ(state.portTypeText, "     STANDARD");
  EXPECT_EQ(state.session.link.portMode, PortMode::Standard);
}

TEST_F(StartUpTest, TheStartUpFileIsLoadedAfterTheEraseFromTheStartDirectory) {
  // A value other than the erased 0x3FFF, so that firstWordAtLoad can tell whether the erase came
  // before the load.
  state.session.buffer.program[0] = 0x1234;
  EXPECT_EQ(Run("", "P71 BYPASS BLINK.HEX", "/home/me"), StartUpEnd::WindowClosed);
  EXPECT_TRUE(screen.Called("LoadHexFile /home/me/BLINK.HEX"));
  EXPECT_EQ(screen.firstWordAtLoad, 0x3FFF) << "the buffer was erased before the load";
  const auto load = std::find(screen.calls.begin(), screen.calls.end(), "LoadHexFile /home/me/BLINK.HEX");
  const auto config = std::find(screen.calls.begin(), screen.calls.end(), "ConfigToControls");
  const auto page = std::find(screen.calls.begin(), screen.calls.end(), "DrawProgramPage");
  // The file is loaded after the configuration controls are set and before the page is drawn, so
  // the page shows the file's words. If ConfigToControls or LoadHexFile were missing, its iterator
  // would be end() and a comparison would fail.
  EXPECT_LT(config, load);
  EXPECT_LT(load, page);
  // An absolute name is used as it is; the root adds no second "/".
  ProgramState other;
  RecordingScreen second(other);
  StartUpInput input;
  input.commandLine = "BYPASS /WORK/LED.HEX";
  input.currentDirectory = "/";
  input.ports = source->table();
  input.opener = &source->opener();
  // The runs of this test share one source, so each earlier link is detached before the next state
  // opens the same port.
  state.session.link.Detach();
  EXPECT_EQ(StartUp(other, input, second), StartUpEnd::WindowClosed);
  EXPECT_TRUE(second.Called("LoadHexFile /WORK/LED.HEX"));
  ProgramState third;
  RecordingScreen rooted(third);
  // A relative name gets the start directory in front. With "/" the result must be "/LED.HEX", not
  // "//LED.HEX".
  input.commandLine = "BYPASS LED.HEX";
  other.session.link.Detach();
  EXPECT_EQ(StartUp(third, input, rooted), StartUpEnd::WindowClosed);
  EXPECT_TRUE(rooted.Called("LoadHexFile /LED.HEX"));
}

// The classic line ends a name at a "-" ("Path not found" for the rest);
// --file gives the whole path, over what the line or the settings file name.
TEST_F(StartUpTest, TheFileOptionNamesThePathAsItStands) {
  source = Source({"--simulate"});
  ASSERT_TRUE(source);
  StartUpInput input;
  input.commandLine = "BYPASS /home/me/my-proj/led.hex";
  input.currentDirectory = "/";
  input.ports = source->table();
  input.opener = &source->opener();
  input.clock = source->clock();
  // The line above names the same path in the classic way, so this shows that the option wins over
  // a name on the line.
  input.hexFile = "/home/me/my-proj/led.hex";
  EXPECT_EQ(StartUp(state, input, screen), StartUpEnd::WindowClosed);
  EXPECT_TRUE(screen.Called("LoadHexFile /home/me/my-proj/led.hex")) << ::testing::PrintToString(screen.calls);

  ProgramState classic;
  RecordingScreen without(classic);
  input.hexFile.reset();
  state.session.link.Detach();
  EXPECT_EQ(StartUp(classic, input, without), StartUpEnd::WindowClosed);
  // The "-" splits the path, and what follows it, "proj/led.hex", is taken as a relative name and
  // joined to the start directory "/".
  EXPECT_TRUE(without.Called("LoadHexFile /proj/led.hex")) << "cut at the -";
}

TEST_F(StartUpTest, AnIllegalNameIsReportedAndStartUpGoesOn) {
  EXPECT_EQ(Run("", "-.HEX BYPASS"), StartUpEnd::WindowClosed);
  // The report comes straight after LoadForms and ClearScreen, before a device is shown. The
  // illegal name is then dropped, so no load is tried later.
  EXPECT_EQ(screen.calls[2], "IllegalFileName");
  EXPECT_FALSE(screen.Called("LoadHexFile"));
}

// Start-up in a real temporary directory, so that a settings file can be put where StartUp looks
// for it.
class SettingsAtStartUp : public testing::TempDirTest {
 protected:
  StartUpEnd Run(const std::string& commandLine) {
    source = Source({"--simulate"});
    StartUpInput input;
    input.commandLine = commandLine;
    input.currentDirectory = root;
    input.ports = source->table();
    input.opener = &source->opener();
    return StartUp(state, input, screen);
  }
  ProgramState state;
  RecordingScreen screen{state};
  std::unique_ptr<PortSource> source;
};

TEST_F(SettingsAtStartUp, AnEmptyCommandLineReadsTheFile) {
  Make("VORNIXPG.INI", "DEVICE=16C74\r\nSCREEN=ON\r\nSTATUS=OFF\r\n");
  EXPECT_EQ(Run(""), StartUpEnd::WindowClosed);
  EXPECT_EQ(state.session.deviceName, "16C74");
  EXPECT_FALSE(state.session.link.statusEnabled);
  EXPECT_FALSE(screen.Called("LD")) << "SCREEN=ON: no splash";
  // The device is selected twice. The empty line first puts the default, 16C64, into force;
  // ShowOptions is the call between, and the file's device then replaces it.
  EXPECT_EQ(screen.calls[2], "ShowDevice 16C64") << "the command line's device first";
  EXPECT_EQ(screen.calls[4], "ShowDevice 16C74");
  // The status option byte of the file went out with the announcement.
  const sim::WireLog sent = sim::TransfersOf(source->machine()->programmer().wireLog());
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[2].lo, 0xA5);
}

// STATUS off, from the file or the command line: every later announcement
// sends it too, the link's own re-synchronising after a failure and the
// power-down on a link that is out of step included.
TEST_F(SettingsAtStartUp, TheStatusChoiceGoesOutWithEveryAnnouncement) {
  // The empty line makes StartUp read the file; the other line is not empty, so the file stays
  // unread and the choice comes from the option.
  for (const char* commandLine : {"", "STATUS:OFF"}) {
    SCOPED_TRACE(commandLine);
    // In the second pass the file says nothing about the status, so 0xA5 on the wire can only stem
    // from the command line.
    Make("VORNIXPG.INI", *commandLine == 0 ? "STATUS=OFF\r\n" : "SCREEN=ON\r\n");
    state.session.link.Detach();
    ASSERT_EQ(Run(commandLine), StartUpEnd::WindowClosed);
    sim::SimulatedProgrammer& programmer = source->machine()->programmer();
    // Keeps the low bytes of what was sent and leaves out the other entries, so the expected lists
    // below hold only the program's side.
    auto sentBytes = [&] {
      std::vector<int> lo;
      for (const sim::WireEntry& e : sim::TransfersOf(programmer.wireLog()))
        if (e.kind == sim::WireEntry::Kind::Sent) lo.push_back(e.lo);
      return lo;
    };
    // As if an exchange had failed: the next command re-synchronises first.
    programmer.ClearWireLog();
    state.session.link.MarkOutOfStep();
    (void)ReadFirmwareSerialNumber(state.session.link);
    // The link announces itself again with 0x9A and the status byte 0xA5, and only then sends the
    // command's own byte, 0xDC.
    EXPECT_EQ(sentBytes(), (std::vector<int>{0x9A, 0xA5, 0xDC}));
    // The shell: power-down on a link out of step, the shell, the return.
    programmer.ClearWireLog();
    state.session.link.MarkOutOfStep();
    // The callback stands in for the shell and returns success at once.
    const DosShellOutcome shell = RunDosShell(state.session, [] { return Result<int, RunTimeError>(0); });
    EXPECT_FALSE(shell.communicationFailure);
    // Three pairs, each ending in the status byte 0xA5: the re-synchronising, the power-down
    // before the shell, and the announcement after it.
    EXPECT_EQ(sentBytes(), (std::vector<int>{0x9A, 0xA5, 0xAA, 0xA5, 0x9A, 0xA5}));
  }
}

TEST_F(SettingsAtStartUp, AnOptionKeepsTheFileUnreadUnlessItSaysIni) {
  Make("vornixpg.ini", "DEVICE=16C74\r\n");
  // A line with options in it keeps the file unread, so the device is that of P71 and not the
  // file's 16C74.
  EXPECT_EQ(Run("P71 BYPASS"), StartUpEnd::WindowClosed);
  EXPECT_EQ(state.session.deviceName, "16C71");
  ProgramState withIni;
  RecordingScreen screen2(withIni);
  state.session.link.Detach();
  StartUpInput input;
  input.commandLine = "P71 BYPASS -INI";
  input.currentDirectory = root;
  input.ports = source->table();
  input.opener = &source->opener();
  EXPECT_EQ(StartUp(withIni, input, screen2), StartUpEnd::WindowClosed);
  // With -INI the file is read after the line and overrides it, so P71 gives way to 16C74.
  EXPECT_EQ(withIni.session.deviceName, "16C74");
}

TEST(PortSource, ABadSimulatorFileIsRefusedWithItsReason) {
  const auto parsed = ParseProgramOptions({"--simulate=image=/nonexistent/X.HEX"});
  // Parsing accepts the path without looking at the disk; it is Build that opens the image and can
  // refuse it.
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  const ProgramOptions& options = *parsed;
  const auto built = PortSource::Build(options);
  ASSERT_FALSE(built.ok());
  EXPECT_EQ(built.error(), "--simulate: image /nonexistent/X.HEX: File not found");
}

// The link's clock on the simulator takes no settle delays (NoSettleClock:
// its pauses are real, link_clock_test.cc); on real ports the link keeps its
// own.
TEST(PortSource, TheSimulatorGivesTheLinkAClockWithoutSettleDelays) {
  const auto simulated = PortSource::Build(ParseProgramOptions({"--simulate"}).value());
  ASSERT_TRUE(simulated.ok()) << simulated.error();
  // The cast gives null for a clock of another type as well as for no clock, so it checks both at
  // once.
  EXPECT_NE(dynamic_cast<NoSettleClock*>((*simulated)->clock()), nullptr);
  // Finding no port is not a failure of Build: it succeeds with an empty table, and NoPortReason
  // tells why.
  const auto real = PortSource::Build(ProgramOptions{}, "/nonexistent-root");
  ASSERT_TRUE(real.ok()) << real.error();
  EXPECT_EQ((*real)->clock(), nullptr);
}

// The simulator's files: a name that is not a file is refused at once (a
// FIFO would block the start for ever), and a name or a file's contents
// with an escape sequence in them reach the terminal shown, not obeyed.
TEST(PortSource, SimulatorFilesThatAreNotFilesOrCarryControlsAreRefusedSafely) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vornix-core-files";
  // The directory has a fixed name, so remains of an aborted run are cleared first; mkfifo fails
  // when the name already exists.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "D.HEX");
  ASSERT_EQ(::mkfifo((dir / "PIPE.HEX").c_str(), 0600), 0);
  // The temporary stream is closed at the end of the statement, so the text is on disk before
  // Build reads it. The third line is not valid and carries an escape character for the error to
  // quote.
  std::ofstream(dir / "STATE") << "VORNIX SIMULATED PART 1\npart 16C84\n\x1B[2Jwipe\nend\n";
  struct Case {
    std::string option;
    std::string error;
  } cases[] = {
      {"image=" + (dir / "D.HEX").string(),
       "--simulate: image " + (dir / "D.HEX").string() + ": D.HEX is a directory."},
      {"image=" + (dir / "PIPE.HEX").string(),
       "--simulate: image " + (dir / "PIPE.HEX").string() + ": PIPE.HEX is not a regular file."},
      {"image=/nonexistent/\x1B[2J.HEX", "--simulate: image /nonexistent/^[[2J.HEX: File not found"},
      {"state=" + (dir / "STATE").string(), "^[[2Jwipe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    const auto parsed = ParseProgramOptions({"--simulate=" + c.option});
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    const ProgramOptions& options = *parsed;
    const auto built = PortSource::Build(options);
    ASSERT_FALSE(built.ok());
    // A search and not a comparison, because for the state file only the quoted line is given as
    // the expected text.
    EXPECT_NE(built.error().find(c.error), std::string::npos) << built.error();
    EXPECT_EQ(built.error().find('\x1B'), std::string::npos) << built.error();
  }
  std::filesystem::remove_all(dir);
}

TEST(PortSource, RealPortsComeFromTheProcTable) {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "vornix-core-proc";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "proc/sys/dev/parport/parport1");
  { std::ofstream(root / "proc/sys/dev/parport/parport1/base-addr") << "632\t1656\n"; }
  auto source = Source({}, root);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->machine(), nullptr);
  EXPECT_EQ(source->clock(), nullptr) << "real ports settle in real time";
  // The only port is LPT1, whatever the kernel's number for it.
  EXPECT_EQ(source->table().lptBase[0], 632);
  EXPECT_EQ(source->table().lptBase[1], 0);
  // The argument is the LPT number and the result the kernel's: LPT1 here is parport1. Mixing the
  // two up would open the wrong device.
  EXPECT_EQ(source->table().parportIndex(1), 1);
  EXPECT_EQ(source->NoPortReason(), "");
  // Only the port's own directory goes; the parport directory above it stays, so the reason is an
  // empty list of ports.
  std::filesystem::remove_all(root / "proc/sys/dev/parport/parport1");
  source = Source({}, root);
  ASSERT_NE(source, nullptr);
  EXPECT_FALSE(source->table().any());
  EXPECT_NE(source->NoPortReason().find("lists none"), std::string::npos) << source->NoPortReason();
  std::filesystem::remove_all(root);
}

// Direct I/O needs no parport driver: the BIOS data area, or the bases given.
TEST(PortSource, DirectIoHasATableOfItsOwn) {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "vornix-core-direct";
  std::filesystem::remove_all(root);
  auto none = Source({"--port=direct"}, root);
  // There is no dev/mem under this root yet, so the table stays empty, and the reason tells the
  // user how to give a base by hand.
  ASSERT_NE(none, nullptr);
  EXPECT_FALSE(none->table().any());
  EXPECT_NE(none->NoPortReason().find("--port=direct:378"), std::string::npos) << none->NoPortReason();

  std::filesystem::create_directories(root / "dev");
  // Word entries start at offset 0x408, low byte first, so 78 02 reads as 0x278. The length 6 is
  // needed because the text contains zero bytes, at which a plain C string would end.
  std::ofstream(root / "dev/mem", std::ios::binary) << std::string(0x408, '\0') << std::string("\x78\x02\0\0\0\0", 6);
  auto bios = Source({"--port=direct"}, root);
  ASSERT_NE(bios, nullptr);
  EXPECT_EQ(bios->table().lptBase, (std::array<std::uint16_t, 3>{0x278, 0, 0}));
  EXPECT_EQ(bios->NoPortReason(), "");

  auto given = Source({"--port=direct:3BC,378"}, root);
  ASSERT_NE(given, nullptr);
  // The bases are read as hexadecimal and keep the order given, so LPT1 is 0x3BC. They replace the
  // table in dev/mem, which still holds 0x278.
  EXPECT_EQ(given->table().lptBase, (std::array<std::uint16_t, 3>{0x3BC, 0x378, 0}));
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
  // The last address of a part with 1024 words; a new state starts at 4095, so this shows that the
  // selection took effect.
  EXPECT_EQ(state.session.buffer.programTop, 1023);
  EXPECT_EQ(state.session.buffer.program[5], 0x3FFF);
  // Label and words differ on purpose after an erase: the text shows the cleared ID as "7F" while
  // the words to be programmed hold 0x3FFF.
  EXPECT_EQ(state.session.buffer.idText[0], "7F") << "the label shows the cleared ID";
  EXPECT_EQ(state.session.buffer.id[0], 0x3FFF) << "the part gets erased ID words";
}

}  // namespace
}  // namespace vornix
