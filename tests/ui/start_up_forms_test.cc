// Start-up with its real forms on the headless backend and the simulated
// programmer: NP, LN, LE, LD, the console, the ID label, the start-up HEX
// file, then LI as it shows what start-up found.
#include <chrono>

#include "base/version.h"
#include "core/option_text.h"
#include "program_fixture.h"
#include "ui/communication_error_form.h"
#include "ui/splash_form.h"

namespace vornix::ui::testing {
namespace {

using StartUpFormsTest = ProgramTest;

// The steps are set up before Run because Run returns only when start-up and the main window are
// over. With an empty port table the opener must not be asked at all; NoPortMayOpen turns such a
// call into a failure.
TEST_F(StartUpFormsTest, NoPortAtAllOffersDemoOrExit) {
  NoPortMayOpen opener;
  Then([&] {
    EXPECT_EQ(Active(), "NP");
    EXPECT_TRUE(Shows("No parallel ports are installed.")) << Dump();
    EXPECT_TRUE(Shows(" WARNING ")) << "the caption";
    EXPECT_EQ(hb.Beeps(), 1);
    const forms::ColourRoles& roles = program.app.Colours();
    EXPECT_EQ(roles.desktopText, 1);
    EXPECT_EQ(roles.desktopBackground, 7);
    EXPECT_EQ(roles.activeTitleBarText, 1);
    EXPECT_EQ(roles.accessKey, 4);
    hb.PressKey('D', kAlt);
  });
  // Runs once the main window waits for input. The fixture then closes the window, which lets Run
  // return.
  onMainWindow = [&] {
    EXPECT_TRUE(program.state.session.DemoMode);
    EXPECT_EQ(Active(), "MF");
  };
  EXPECT_EQ(Run("P84", PortTable{}, opener), 0);
  EXPECT_TRUE(mainWindowShown);
  EXPECT_FALSE(Shows("Parallel port type detected:"));
}

// Leaving before the main window makes Run return 1, and the screen must be left as blanks in
// colour 7 on 0, with nothing of the form remaining.
TEST_F(StartUpFormsTest, NoPortAndExitLeavesAPlainScreen) {
  NoPortMayOpen opener;
  Then([&] { hb.PressKey(key::Escape); });  // closing the form is EXIT
  EXPECT_EQ(Run("", PortTable{}, opener), 1);
  EXPECT_FALSE(mainWindowShown);
  EXPECT_TRUE(ScreenBlank()) << Dump();
}

// The simulated machine has just LPT1 while the command line asks for LPT3, so start-up ends at
// this form instead of turning to the port that exists.
TEST_F(StartUpFormsTest, ANonExistentPortEndsAtLn) {
  Then([&] {
    EXPECT_EQ(Active(), "LN");
    EXPECT_TRUE(Shows("NON-EXISTENT LPT PORT")) << Dump();
    EXPECT_TRUE(Shows(" EXIT "));
    hb.PressKey(key::Enter);
  });
  EXPECT_EQ(Run("ports=1", "-LPT3"), 1);
  EXPECT_FALSE(mainWindowShown);
  EXPECT_TRUE(ScreenBlank()) << Dump();
}

// Goes through the form twice: AUTO-DETECT fails and brings it back, then DEMO leads on to the
// main window. The two Then steps are queued in advance, one for each showing.
TEST_F(StartUpFormsTest, DemoOnTheCommunicationErrorFormThenThePortInformation) {
  Then([&] {
    EXPECT_EQ(Active(), "LE");
    for (const char* text :
         {"COMMUNICATION ERROR", "1) Is the Vornix connected to the correct LPT port?",
          "Select AUTO-DETECT to automatically select port or EXIT and", "select LPT via command-line options:",
          "For LPT1, use:  -LPT1 or /LPT1", "For LPT2, use:  -LPT2 or /LPT2", "For LPT3, use:  -LPT3 or /LPT3",
          "2) Is power connected to the Vornix?", "Voltage requirements: 12-18 VAC or 18-24 VDC",
          "3) Is your cable truly wired-through?", "Some cheap cables do not wire all Centronics signals.",
          "Try another cable or check its continuity.", "AUTO-DETECT", "DEMO", "EXIT", "═WARNING═"})
      EXPECT_TRUE(Shows(text)) << text << "\n" << Dump();
    EXPECT_EQ(program.app.ActiveForm()->ActiveControl()->Name(), "Command2") << "AUTO-DETECT first";
    EXPECT_EQ(program.app.Colours().desktopBackground, 7);
    // AUTO-DETECT finds nothing either: the form comes back.
    hb.PressKey('A', kAlt);
  });
  Then([&] {
    EXPECT_EQ(Active(), "LE");
    hb.PressKey('D', kAlt);
  });
  // With ports=1+3 the second address reads NOT INSTALLED while the first and third are listed,
  // even though no programmer answered.
  onMainWindow = [&] {
    ExpectPortInformation(
        {"LPT1:", "378 (HEX)", "NOT INSTALLED", "3BC (HEX)", "Vornix connected to:", "Parallel port type:"});
  };
  EXPECT_EQ(Run("no-power,ports=1+3", ""), 0);
  EXPECT_TRUE(mainWindowShown);
  EXPECT_TRUE(program.state.session.DemoMode);
  EXPECT_EQ(program.state.portTypeText, "");
  EXPECT_EQ(hb.Beeps(), 2) << "one beep for each showing of LE";
}

// The labels are filled when the form loads. Each case therefore changes the state first and then
// builds a new dialog in a scope of its own.
TEST(PortInfoDialog, WhatItShowsOnLoad) {
  forms::HeadlessBackend hb;
  forms::Application app(hb);
  ProgramState state;
  state.lptBase = {0x378, 0, 0x3BC};
  state.session.link.lptNumber = 3;
  state.portTypeText = "  BIDIRECTIONAL";
  {
    PortInfoDialog li(app, state);
    li.form.Load();
    EXPECT_EQ(li.lblLPT1Address->Caption(), "378 (HEX)");
    EXPECT_EQ(li.lblLPT2Address->Caption(), "NOT INSTALLED");
    EXPECT_EQ(li.lblLPT3Address->Caption(), "3BC (HEX)");
    EXPECT_EQ(li.lblConnectedPort->Caption(), "LPT3");
    EXPECT_EQ(li.lblPortType->Caption(), "BIDIRECTIONAL") << "without its leading blanks";
  }
  // Port number 0 stands for no port in use and gives an empty label, not "LPT0".
  state.session.link.lptNumber = 0;
  state.portTypeText = "     STANDARD";
  {
    PortInfoDialog li(app, state);
    li.form.Load();
    EXPECT_EQ(li.lblConnectedPort->Caption(), "") << "no port in use";
    EXPECT_EQ(li.lblPortType->Caption(), "STANDARD");
  }
  // Demo mode takes precedence over the port number and the type text, which is still set to
  // STANDARD here.
  state.session.DemoMode = true;
  {
    PortInfoDialog li(app, state);
    li.form.Load();
    EXPECT_EQ(li.lblConnectedPort->Caption(), "N/A - DEMO MODE");
    EXPECT_EQ(li.lblPortType->Caption(), "N/A - DEMO MODE");
    EXPECT_EQ(li.lblLPT1Address->Caption(), "378 (HEX)") << "the addresses are still listed";
  }
  // An address above 7FFF must print as four plain digits, with no sign extension. Shorter ones
  // are not padded: 0x378 gives "378".
  EXPECT_EQ(PortAddressText(0xD010), "D010 (HEX)");
}

// The opener's reason has to travel from the failed open to the form. It is too long for one row,
// so its two wrapped parts are looked for separately.
TEST_F(StartUpFormsTest, APortThatCannotBeOpenedSaysWhyOnLe) {
  RefusingOpener opener;
  PortTable ports;
  ports.lptBase = {0x378, 0, 0};
  Then([&] {
    EXPECT_EQ(Active(), "LE");
    EXPECT_TRUE(Shows("No permission to open /dev/parport0 (LPT1): the user needs")) << Dump();
    EXPECT_TRUE(Shows("read and write access to it.")) << Dump();
    hb.PressKey('E', kAlt);
  });
  EXPECT_EQ(Run("", ports, opener), 1);
  EXPECT_TRUE(ScreenBlank()) << Dump();
}

// An empty reason hides the label. WrapText breaks at a blank and drops it: "one two" is exactly 7
// wide and still fits. A word longer than the width is cut, so 10 letters at width 4 become 4, 4
// and 2.
TEST(CommunicationErrorForm, TheReasonIsHiddenWhenThereIsNone) {
  forms::HeadlessBackend hb;
  forms::Application app(hb);
  CommunicationErrorForm le(app, "");
  EXPECT_FALSE(le.lblWhyNot->Visible());
  EXPECT_EQ(WrapText("one two three", 7), "one two\r\nthree");
  EXPECT_EQ(WrapText("abcdefghij", 4), "abcd\r\nefgh\r\nij");
}

// No key is pressed, so the splash has to end by its timer. The time is noted when it appears and
// compared when the main window is up.
TEST_F(StartUpFormsTest, TheSplashShowsThePortTypeAndClosesByItself) {
  forms::Backend::Clock::time_point shownAt{};
  Then([&] {
    EXPECT_EQ(Active(), "LD");
    shownAt = hb.Now();
    for (const char* text : {"Vornix", "Device Programmer", "PIC16CXX Development Programmer",
                             "Parallel port type detected:", "  BIDIRECTIONAL"})
      EXPECT_TRUE(Shows(text)) << text << "\n" << Dump();
    // "Version 2.2" shows only as far as its seven cells, then the number.
    EXPECT_TRUE(Shows(std::string("Version ") + kVersion)) << Dump();
    // This also means that kVersion must not contain "2.2", or the check would find it in the
    // number itself.
    EXPECT_FALSE(Shows("2.2"));
    EXPECT_TRUE(Shows("PROCEED"));
    EXPECT_EQ(program.app.Colours().desktopText, 1);
  });
  onMainWindow = [&] {
    // An exact comparison works because the time is read from the headless backend's clock, not
    // from the real one.
    EXPECT_EQ(hb.Now() - shownAt, std::chrono::milliseconds(kSplashInterval));
    ExpectPortInformation({"LPT1", "BIDIRECTIONAL"});
  };
  EXPECT_EQ(Run("", ""), 0);
  EXPECT_TRUE(mainWindowShown);
}

// Enter must end the splash with no time passing, so the clock in the main window still shows the
// moment before Run.
TEST_F(StartUpFormsTest, ProceedClosesTheSplashAtOnce) {
  Then([&] {
    EXPECT_EQ(Active(), "LD");
    EXPECT_TRUE(Shows("     STANDARD")) << Dump();
    hb.PressKey(key::Enter);
  });
  const auto start = hb.Now();
  onMainWindow = [&] { EXPECT_EQ(hb.Now(), start); };
  EXPECT_EQ(Run("port=standard", ""), 0);
  EXPECT_TRUE(mainWindowShown);
}

TEST_F(StartUpFormsTest, TheIdLabelWithAndWithoutAnIdOption) {
  onMainWindow = [&] { EXPECT_EQ(program.mf.lblID->Caption(), "7F7F7F7F"); };
  EXPECT_EQ(Run("", "BYPASS"), 0);
  // The erased ID word 3FFF appears on the label as 7F, one pair of digits for each of the four
  // words.
  EXPECT_EQ(program.state.session.buffer.id[0], 0x3FFF);
  EXPECT_TRUE(mainWindowShown);
}

// Each digit of the option becomes one pair on the label: 1, 2 and 3 give 01, 02 and 03, and the
// fourth, not given, is 00. The other options must reach the window's controls too, not just the
// session.
TEST_F(StartUpFormsTest, AnIdOptionShowsItsDigits) {
  onMainWindow = [&] {
    EXPECT_EQ(program.mf.lblID->Caption(), "01020300");
    EXPECT_EQ(program.mf.lblDevice->Caption(), "16C84");
    EXPECT_TRUE(program.mf.mnuSmart_Vornix->Checked());
    EXPECT_TRUE(program.mf.mnuautopgm->Checked());
    EXPECT_TRUE(program.mf.optHS->Value());
  };
  EXPECT_EQ(Run("", "P84 BYPASS SMART AUTO OSC:HS ID:123"), 0);
  EXPECT_TRUE(mainWindowShown);
}

// The file is blink.hex on disk but BLINK.HEX on the command line, so the name has to be matched
// without regard to case. The state then keeps the spelling found on disk.
TEST_F(StartUpFormsTest, TheStartUpHexFileIsWhatTheWindowOpensOn) {
  Make("blink.hex", ":020000000528D1\r\n:00000001FF\r\n");
  onMainWindow = [&] {
    const Session& s = program.state.session;
    // A HEX record holds the low byte first, so the data bytes 05 28 make the word 2805.
    EXPECT_EQ(s.buffer.program[0], 0x2805);
    EXPECT_EQ(s.buffer.program[1], 0x3FFF) << "the rest of the part erased";
    EXPECT_EQ(program.mf.programLines[0]->Caption().substr(0, 11), "0000: 2805 ");
    EXPECT_EQ(program.state.hexFileName, root + "/blink.hex") << "as it is on disk";
    EXPECT_FALSE(program.state.bufferDirty());
  };
  EXPECT_EQ(Run("", "P84 BYPASS BLINK.HEX"), 0);
  EXPECT_TRUE(mainWindowShown);
  EXPECT_EQ(hb.Tones().size(), 1u) << "the load's success tone";
}

// Of prog.hex and PROG.HEX, the one named on the command line is loaded,
// whichever case it is in.
class StartUpSpelling : public StartUpFormsTest, public ::testing::WithParamInterface<std::pair<const char*, int>> {};

// The two files differ in their first word, 2805 against 2806, which tells which one was read.
// Both must exist side by side, so the test directory has to be on a file system that tells upper
// from lower case.
TEST_P(StartUpSpelling, TheStartUpHexFileIsTheSpellingNamed) {
  const auto [name, word] = GetParam();
  Make("prog.hex", ":020000000528D1\r\n:00000001FF\r\n");
  Make("PROG.HEX", ":020000000628D0\r\n:00000001FF\r\n");
  int loaded = 0;
  std::string named;
  onMainWindow = [&] {
    // Copied out while the main window is up and compared after Run has returned.
    loaded = program.state.session.buffer.program[0];
    named = program.state.hexFileName;
  };
  EXPECT_EQ(Run("", std::string("P84 BYPASS ") + name), 0);
  EXPECT_EQ(loaded, word);
  EXPECT_EQ(named, root + "/" + name);
}

INSTANTIATE_TEST_SUITE_P(Names, StartUpSpelling,
                         ::testing::Values(std::pair{"prog.hex", 0x2805}, std::pair{"PROG.HEX", 0x2806}));

// A start-up file that is not there: the message says which.
TEST_F(StartUpFormsTest, AMissingStartUpFileIsNamed) {
  // Set inside the step and checked again after Run. Without the second check the test would pass
  // if the message never came up.
  bool shown = false;
  Then([&] {
    const std::string screen = Dump();
    shown = screen.find("ERROR 53") != std::string::npos && screen.find("File not found") != std::string::npos &&
            screen.find(root + "/gone.hex") != std::string::npos;
    EXPECT_TRUE(shown) << screen;
    hb.PressKey(key::Enter);
  });
  // A missing file does not end start-up: once the message is answered, Run still returns 0.
  EXPECT_EQ(Run("", "P84 BYPASS gone.hex"), 0);
  EXPECT_TRUE(shown);
}

// ".HEX" has an extension but no name in front of it. The message goes to the console at the top
// left, and start-up goes on by itself after a pause of one second on the backend's clock, with no
// key pressed.
TEST_F(StartUpFormsTest, AnIllegalNameIsPrintedOnTheConsole) {
  Then([&] {
    EXPECT_EQ(forms::ScreenLine(hb.Grid(), 0, 0, 18), "Illegal file name.");
    EXPECT_EQ(hb.Beeps(), 1);
  });
  const auto start = hb.Now();
  onMainWindow = [&] { EXPECT_EQ(hb.Now() - start, std::chrono::seconds(1)) << "the pause"; };
  EXPECT_EQ(Run("", "BYPASS .HEX"), 0);
  EXPECT_TRUE(mainWindowShown);
}

// The command line is empty, so the device, the oscillator and the recent-files option seen in the
// window must come from the file. It also holds a comment line and lower-case values, which have
// to be accepted.
TEST_F(StartUpFormsTest, ASettingsFileInTheStartDirectory) {
  Make("VornixPG.ini", "; mine\r\ndevice=16c71\r\nosc=xt\r\nscreen=on\r\n10 files=on\r\n");
  onMainWindow = [&] {
    EXPECT_EQ(program.mf.lblDevice->Caption(), "16C71");
    EXPECT_TRUE(program.mf.optXT->Value());
    EXPECT_TRUE(program.mf.mnuTopFileOptions->Checked());
    EXPECT_EQ(program.de.optDeviceArray(15).Value(), true) << "DE opens on the device in force";
  };
  EXPECT_EQ(Run("", ""), 0);
  EXPECT_TRUE(mainWindowShown);
}

}  // namespace
}  // namespace vornix::ui::testing
