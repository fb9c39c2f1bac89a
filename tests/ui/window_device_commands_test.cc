// The window's device commands over a simulated programmer: the keys and
// buttons of the main window run the operations, which report through the
// window's forms.
#include "ui/window_device_commands.h"

#include "core/port_source.h"
#include "core/program_options.h"
#include "core/start_up.h"
#include "device/catalogue.h"
#include "link/link_clock.h"
#include "sim/wire_log.h"
#include "ui_fixture.h"

namespace vornix::ui::testing {
namespace {

// Runs the device commands of the main window against a simulated programmer and checks both ends:
// the screen, forms and buffer on one side, the part and the bytes on the wire on the other. Each
// test calls Attach first, which links the session to a new simulated part and puts the program's
// own device commands in place of the recorder. Drive then plays steps one at a time: input queued
// by one step is handled before the next runs, so the next sees either the form that the command
// opened or the window again. A form left open would hold up the command that showed it, so steps
// dismiss what they find. TearDown finally checks that the whole exchange kept to the handshake.
class SimulatedUiTest : public UiTest {
 protected:
  // A strict host: the window's commands may not break the handshake.
  void TearDown() override {
    // Without a source or a simulated machine behind it there is no violation list to look at.
    if (source && source->machine()) {
      // The streamed message is evaluated only when the expectation fails, so front() is not
      // reached on an empty list.
      EXPECT_TRUE(Programmer().violations().empty()) << "protocol violation: " << Programmer().violations().front();
    }
  }
  // Starts the link on a simulated programmer with these --simulate options,
  // as start-up does, and puts the part's device into force.
  void Attach(const std::string& simulate, const char* device) {
    // Attach can be called again within a test, as the looping tests do. Each call replaces the
    // source, and with it the programmer, the part and the wire log.
    ProgramOptions options;
    options.simulate = simulate;
    auto built = PortSource::Build(options);
    // ASSERT macros return from the function they stand in, which is why Attach returns void and
    // gives its result through the members.
    ASSERT_TRUE(built.ok()) << built.error();
    source = std::move(built).value();
    // A pulled cable is noticed at once instead of after seconds of real time.
    session.link.SetClock(clock);
    // The clock is set before this call, so linking already runs on it. The reason SelectPort
    // gives for a refusal ends up in the failure message.
    std::string whyNot;
    ASSERT_EQ(SelectPort(session.link, source->table(), 0, source->opener(), &whyNot), PortSelection::Linked) << whyNot;
    state.portTypeText = DetectPortType(session.link, false, session.link.statusEnabled);
    // Only the first set of commands becomes the program's own. The other two stay with the
    // fixture's recorder.
    mf.InstallCommands(program.deviceCommands, commands, commands);
    // ConfirmDevice takes the catalogue index, not the name, and the lookup is dereferenced
    // unchecked here, so the name must be one the catalogue lists.
    mf.ConfirmDevice(FindDeviceByName(device)->index);
    // Clearing comes after linking and choosing the device, so Sent() reports only what the test
    // itself causes. The demo mode test relies on this when it expects an empty log.
    Programmer().ClearWireLog();
    Draw();
  }
  sim::SimulatedProgrammer& Programmer() { return source->machine()->programmer(); }
  sim::PartModel& Part() { return Programmer().part(); }
  sim::WireLog Sent() { return sim::TransfersOf(Programmer().wireLog()); }

  // Words of a small program, as a HEX load leaves them.
  void LoadProgram(std::initializer_list<std::int16_t> words) {
    // Words go in from address 0 upwards, and addresses past the list keep what they held. The
    // buffer is written directly, so the page and the checksum have to be refreshed by hand.
    int a = 0;
    for (std::int16_t w : words) session.buffer.program[static_cast<std::size_t>(a++)] = w;
    mf.DrawProgramPage();
    mf.UpdateChecksum();
  }

  // The key hints lit, as the screen showed them, each time they changed.
  void WatchHints() {
    // Runs after each screen is presented. A hint counts as lit when its cell has background 14,
    // the E in the \"7E\" that Colour gives for a lit hint. Equal neighbours are dropped, so
    // repaints for other reasons add nothing: lit PROGRAM, painted three times and then put out,
    // gives \"PROGRAM\", \"-\". Two hints lit together would show as one entry joined by a plus
    // sign.
    hb.onPresent = [this](const forms::ScreenGrid& grid) {
      std::string lit;
      for (auto [name, col] : {std::pair{"PROGRAM", 39}, {"VERIFY", 50}, {"BLANK", 62}, {"READ", 73}})
        if (grid.at(21, col).bg == 14) lit += lit.empty() ? name : std::string("+") + name;
      if (lit.empty()) lit = "-";
      if (hints.empty() || hints.back() != lit) hints.push_back(lit);
    };
  }
  std::vector<std::string> hints;

  forms::Form* Active() { return program.app.ActiveForm(); }
  // FindText gives -1 as the row when the text is nowhere on the screen.
  bool Shows(const std::string& text) { return forms::FindText(hb.Grid(), text).first != -1; }

  SteppingClock clock;
  std::unique_ptr<PortSource> source;
};

TEST_F(SimulatedUiTest, ProgramOnABlankPartSucceedsWithTheStagesLitInOrder) {
  Attach("part=16C74,erased", "16C74");
  LoadProgram({0x2805, 0x0000, 0x1234});
  WatchHints();
  // Starting at -1 makes the check after Drive fail if the step that sets it never ran.
  int beeps = -1;
  Drive({Keys(hb, {{key::F5, 0}}),
         [&] {
           EXPECT_EQ(Active()->Name(), "MsgBox");
           EXPECT_TRUE(Shows("PROGRAM DEVICE")) << Dump();
           EXPECT_TRUE(Shows("     PIC16C74 programmed successfully.")) << Dump();
           EXPECT_FALSE(Shows("Highest programming iteration")) << "iteration 1 has no line";
           beeps = hb.Beeps();
           hb.PressKey(key::Enter);
         },
         [&] {
           EXPECT_EQ(Active(), &mf.form);
           EXPECT_EQ(Focused(), mf.VScroll1);
           EXPECT_EQ(mf.lblProgrammingIterationN->Caption(), "1");
           EXPECT_EQ(Line(0, 48), std::string(32, ' ')) << "no progress left on the menu bar";
         }});
  EXPECT_EQ(beeps, 0) << "success does not beep";
  // The \"-\" between the names shows that each hint goes out before the next stage lights its
  // own, and the last one that none stays lit.
  EXPECT_EQ(hints, (std::vector<std::string>{"-", "BLANK", "-", "PROGRAM", "-", "VERIFY", "-"}));
  EXPECT_EQ(Part().ReadProgram(0), 0x2805);
  EXPECT_EQ(Part().ReadProgram(2), 0x1234);
  // Address 3 lies past the three loaded words and still reads as erased, with all fourteen bits
  // set.
  EXPECT_EQ(Part().ReadProgram(3), 0x3FFF);
}

// An edit of the data EEPROM, then PROGRAM from program memory: the data
// EEPROM goes into the part only with "Auto-Program/Verify Data EEPROM" on,
// and until it does, leaving the program must still ask.
TEST_F(SimulatedUiTest, ProgrammingLeavesTheDataEepromUnsavedUnlessItWentIntoThePart) {
  for (const bool withEeprom : {false, true}) {
    SCOPED_TRACE(withEeprom ? "with the data EEPROM" : "program memory alone");
    Attach("part=16C84,erased", "16C84");
    session.autoProgramEeprom = withEeprom;
    // Holds in the second pass too, because the first ends by programming the data EEPROM page,
    // which leaves nothing unsaved.
    EXPECT_FALSE(state.bufferDirty());
    mf.ShowEepromPage();
    Drive({[&] {
             // Ctrl+M is pressed only if the editor is closed, as a second press could close it
             // again. The second pass starts with it closed by CloseEditorPanel below.
             if (!mf.EditorOpen()) hb.PressKey('M', kCtrl);
           },
           [&] {
             ASSERT_TRUE(mf.EditorOpen());
             mf.txtData->SetFocus();
             // The digits are taken as hex and the return enters them, so cell 0 becomes 0x55. The
             // loop handles the typing only after this step returns, so the result is checked in
             // the next one.
             hb.TypeText("55\r");
           },
           [&] {
             ASSERT_EQ(session.buffer.eeprom[0], 0x55);
             EXPECT_TRUE(state.bufferDirty());
             mf.LeaveEepromPage();
             hb.PressKey(key::F5);
           },
           [&] {
             EXPECT_TRUE(Shows("     PIC16C84 programmed successfully.")) << Dump();
             hb.PressKey(key::Enter);
           }});
    // With the option off, the erased cell must not have become 0x55. With it on, it must have.
    EXPECT_EQ(Part().ReadEeprom(0) == 0x55, withEeprom);
    EXPECT_EQ(state.bufferDirty(), !withEeprom);
    // The data EEPROM page's own PROGRAM stores what is left.
    mf.ShowEepromPage();
    // With the editor closed and the data EEPROM page showing, F5 programs the data EEPROM instead
    // of program memory, as the message below confirms.
    mf.CloseEditorPanel();
    Drive({Keys(hb, {{key::F5, 0}}), [&] {
             EXPECT_TRUE(Shows("Data EEPROM locations successfully programmed.")) << Dump();
             hb.PressKey(key::Enter);
           }});
    EXPECT_FALSE(state.bufferDirty());
    mf.LeaveEepromPage();
  }
}

// PROGRAM through the window, each way it can end: only a success leaves
// nothing unsaved. Every form or message it shows is dismissed with Esc
// (which declines the patch question).
TEST_F(SimulatedUiTest, OnlyASuccessfulProgrammingRunCountsTheBufferAsSaved) {
  struct Case {
    const char* name;
    const char* simulate;
    const char* device;
    std::vector<std::string> shown;  // the forms, in order
    bool saved;
  };
  const Case cases[] = {
      {"success", "part=16C74,erased", "16C74", {"MsgBox"}, true},
      {"a cell that will not take", "part=16C74,erased,stuck=1", "16C74", {"MsgBox"}, false},
      {"code-protected", "part=16C74,protected", "16C74", {"SE"}, false},
      {"not blank, patch declined", "part=16C74,erased,stuck=1", "16C74", {}, false},
      {"a programmer that stops answering", "part=16C74,erased,pull-after=300", "16C74", {"MsgBox"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Attach(c.simulate, c.device);
    LoadProgram({0x2805, 0x0000});
    std::vector<std::string> shown = c.shown;
    if (std::string(c.name) == "not blank, patch declined") {
      // This word can be written only once Attach has made the part, so the case is completed here
      // and not in the table. Address 9 is beyond the two loaded words, yet it is enough to bring
      // up the patch question.
      Part().ProgramWord(9, 0x0000, Family::Eprom);
      shown = {"PA"};
    }
    // LoadProgram fills the buffer directly, so the unsaved mark is set by hand. The assignment
    // also replaces whatever the case before left.
    state.unsavedAreas = stored::kProgramSide;
    std::vector<std::string> seen;
    std::vector<std::function<void()>> steps = {Keys(hb, {{key::F5, 0}})};
    // One step for each expected form. If too few forms appear, a step records the name of the
    // window itself and the lists differ. If too many appear, the last step finds a form still
    // open.
    for (std::size_t i = 0; i < shown.size(); ++i)
      steps.push_back([&] {
        seen.push_back(Active()->Name());
        hb.PressKey(key::Escape);
      });
    steps.push_back([&] { EXPECT_EQ(Active(), &mf.form) << Dump(); });
    Drive(steps);
    EXPECT_EQ(seen, shown);
    EXPECT_EQ(state.bufferDirty(), !c.saved);
  }
}

TEST_F(SimulatedUiTest, VerifyWithDifferencesListsTheFailingAreasInOrder) {
  Attach("part=16C74,erased", "16C74");
  // The first five words equal the erased part and only address 5 differs, which is enough to list
  // program memory once.
  LoadProgram({0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF, 0x1234});
  session.buffer.id[1] = 0x12;
  session.buffer.reserved[2] = 0;
  session.buffer.config = 0x3FFE;  // differs from the erased part under the 16C74's mask
  // Puts the focus elsewhere, so that finding it on VScroll1 afterwards shows that the command
  // moved it.
  mf.cmdRead->SetFocus();
  std::vector<std::string> listed;
  int beepsBefore = -1;
  Drive({Keys(hb, {{key::F6, 0}}),
         [&] {
           ASSERT_EQ(Active()->Name(), "VE");
           // Beeps() is a running count, so reading it while the list is open shows that the beep
           // came first.
           beepsBefore = hb.Beeps();
           auto& list = static_cast<forms::ListBox&>(*Active()->Find("lstVerStats"));
           for (int i = 0; i < list.ListCount(); ++i) listed.push_back(list.List(i));
           EXPECT_TRUE(Shows("The following areas failed verification:"));
           hb.PressKey(key::Enter);
         },
         [&] {
           EXPECT_EQ(Active(), &mf.form);
           EXPECT_EQ(Focused(), mf.VScroll1) << "verify starts on the memory view";
         }});
  EXPECT_EQ(beepsBefore, 1) << "one beep, before the list";
  EXPECT_EQ(listed, (std::vector<std::string>{"Program Memory", "ID 1", "Rsv 2", "Config Word"}));
}

TEST_F(SimulatedUiTest, BlankCheckOfAProgrammedPartListsWhatIsNotErased) {
  Attach("part=16C74,erased", "16C74");
  // Written straight into the part, behind the window's back: one program word and one ID
  // location. The list names areas and not addresses, so word 7 appears only as \"Program
  // Memory\".
  Part().ProgramWord(7, 0x0000, Family::Eprom);
  Part().ProgramId(1, 0x0000, Family::Eprom);
  mf.cmdBlank->SetFocus();
  std::vector<std::string> listed;
  Drive({Keys(hb, {{key::F7, 0}}),
         [&] {
           ASSERT_EQ(Active()->Name(), "BL") << Dump();
           auto& list = static_cast<forms::ListBox&>(*Active()->Find("lstBlankStats"));
           for (int i = 0; i < list.ListCount(); ++i) listed.push_back(list.List(i));
           hb.PressKey(key::Enter);
         },
         [&] {
           EXPECT_EQ(Active(), &mf.form) << "no success message after the list";
           EXPECT_EQ(Focused(), mf.VScroll1) << "the blank check starts on the memory view";
         }});
  EXPECT_EQ(listed, (std::vector<std::string>{"Program Memory", "ID 1"}));
  EXPECT_EQ(hb.Beeps(), 1);
}

TEST_F(SimulatedUiTest, ReadFillsTheBufferForgetsTheFileAndShowsAddressZero) {
  Attach("part=16C74,erased", "16C74");
  Part().ProgramWord(0x10, 0x2805, Family::Eprom);
  Part().ProgramConfig(0x3FBC, Family::Eprom);  // LP
  // The file name is held in three places, and the view is scrolled away from the top, so that the
  // read has something to clear and to move back.
  state.hexFileName = "/tmp/OLD.HEX";
  window.shortName = "OLD.HEX";
  mf.label49->SetCaption("OLD.HEX");
  mf.VScroll1->SetValue(20);
  // The offset of one row and three columns from the top-left corner lands inside the button.
  Drive({[&] { ClickOn(*mf.cmdRead, 1, 3); },
         [&] {
           EXPECT_EQ(session.buffer.program[0x10], 0x2805);
           // Each row of the page shows eight words. Row 4 starts at 0000 and row 5 at 0008, so
           // address 0x10 is the first word of row 6.
           EXPECT_EQ(Line(6, 2, 11), "0010: 2805 ");
           EXPECT_EQ(mf.VScroll1->Value(), 0);
           EXPECT_EQ(Focused(), mf.VScroll1);
           EXPECT_EQ(mf.label49->Caption(), "");
           EXPECT_EQ(state.hexFileName, "");
           EXPECT_TRUE(mf.optLP->Value()) << "the configuration panels follow the word read";
           EXPECT_EQ(mf.lblChecksum->Caption(), window.checksumText);
         }});
}

TEST_F(SimulatedUiTest, BulkEraseStaysOpenUntilCancel) {
  Attach("part=16C84", "16C84");
  Part().ProgramWord(0, 0x0000, Family::Eeprom);
  Drive({Keys(hb, {{key::F10, 0}}),
         [&] {
           ASSERT_EQ(Active()->Name(), "BU") << Dump();
           // Drops what opening the form may have sent, so that the eight transfers counted below
           // belong to the two presses alone.
           Programmer().ClearWireLog();
           hb.PressKey('P', kAlt);
           hb.PressKey('P', kAlt);
         },
         [&] {
           EXPECT_EQ(Active()->Name(), "BU");
           const sim::WireEntry programArea[] = {sim::WireEntry::Sent(0x12, 0), sim::WireEntry::Sent(2, 1),
                                                 sim::WireEntry::Sent(0x12, 1), sim::WireEntry::Sent(2, 7)};
           const sim::WireLog sent = Sent();
           ASSERT_EQ(sent.size(), 8u);
           for (std::size_t i = 0; i < 8; ++i) {
             // Each press sends the same four transfers, so entries 0 to 3 belong to the first
             // press and 4 to 7 to the second.
             EXPECT_EQ(sent[i].lo, programArea[i % 4].lo) << i;
             // The command codes' second byte is whatever was sent before.
             if (i % 4 != 0) {
               // Only the first transfer of each group is left out. The third can be checked
               // because the transfer before it always ends in 1, while the first follows 7 in the
               // second group and something outside this log in the first.
               EXPECT_EQ(sent[i].hi, programArea[i % 4].hi) << i;
             }
           }
           ClickOn(*Active()->Find("cmdCancel"), 1, 3);
         },
         [&] { EXPECT_EQ(Active(), &mf.form); }});
  EXPECT_EQ(Part().ReadProgram(0), 0x3FFF);
}

TEST_F(SimulatedUiTest, TheCompareViewReadsThePartAgainOnRead) {
  Attach("part=16C84,erased", "16C84");
  Drive({Keys(hb, {{key::F11, 0}}),
         [&] {
           ASSERT_EQ(Active()->Name(), "CM");
           EXPECT_TRUE(Shows("   EQUAL  ")) << Dump();
           hb.PressKey('E', kAlt);
         },
         [&] {
           // No differences: every line of the errors-only view is empty.
           for (int i = 1; i <= 16; ++i) EXPECT_EQ(Active()->Find("Label" + std::to_string(i))->Caption(), "");
           EXPECT_EQ(static_cast<forms::VScrollBar*>(Active()->Find("VScroll1"))->Max(), 0);
           // Changes the part while the view is open. The view works from what it read earlier, so
           // the difference shows only after the Read button.
           Part().ProgramWord(0x21, 0x0042, Family::Eeprom);
           ClickOn(*Active()->Find("cmdRead"), 1, 3);
         },
         [&] {
           EXPECT_TRUE(Shows(" NOT EQUAL")) << Dump();
           // The address is followed by the buffer's word and then the part's: 3FFF was never
           // changed in the buffer, and 0042 was just put into the part.
           EXPECT_EQ(Active()->Find("Label1")->Caption(), std::string(" 0021:    3FFF    0042 &\u25A0"));
           EXPECT_EQ(Active()->Find("Label2")->Caption(), "");
           hb.PressKey(key::Escape);
         }});
  EXPECT_EQ(session.buffer.program[0x21], 0x3FFF) << "the buffer is not changed";
}

TEST_F(SimulatedUiTest, TheDialogsReadThePartOutsideDemoMode) {
  Attach("part=16C84,erased,serial=4321", "16C84");
  Part().ProgramId(2, 0x0012, Family::Eeprom);
  Drive({Keys(hb, {{'C', kCtrl}}),
         [&] {
           ASSERT_EQ(Active()->Name(), "RS");
           EXPECT_EQ(Active()->Find("lblI2")->Caption(), "0012");
           EXPECT_EQ(Active()->Find("lblCnfg")->Caption(), "3FFF");
           hb.PressKey(key::Escape);
           // Queued behind the Escape, so it reaches the main window once the first dialog has
           // closed.
           hb.PressKey('S', kCtrl);
         },
         [&] {
           ASSERT_EQ(Active()->Name(), "SR");
           EXPECT_EQ(Active()->Find("lblFirmNum")->Caption(), "4321");
           hb.PressKey(key::Escape);
         }});
}

TEST_F(SimulatedUiTest, InDemoModeNothingIsSent) {
  Attach("part=16C84,erased", "16C84");
  // Set after Attach, so the link to the programmer is live and anything a command sent would show
  // up in the log.
  session.DemoMode = true;
  LoadProgram({0x1111});
  Draw();
  const auto before = forms::ScreenLines(hb.Grid());
  std::string compareStatus;
  // This name hides the namespace in ordinary use, but a name before :: is looked up among
  // namespaces and types only, so forms::ScreenLines below still compiles.
  std::vector<std::string> forms;
  // All the command keys go in at once. The next step expects the very same screen, so none of
  // them may open a form or change the page.
  Drive({Keys(hb, DeviceCommandKeys()),
         [&] {
           EXPECT_EQ(forms::ScreenLines(hb.Grid()), before);
           ClickOn(*mf.cmdProgram, 1, 3);
           ClickOn(*mf.cmdRead, 1, 3);
           hb.PressKey(key::F11);
         },
         [&] {
           forms.push_back(Active()->Name());
           compareStatus = Active()->Find("Label19")->Caption();
           hb.PressKey(key::Escape);
           hb.PressKey('C', kCtrl);
         },
         [&] {
           forms.push_back(Active()->Name());
           EXPECT_EQ(Active()->Find("lblI0")->Caption(), " N/A");
           hb.PressKey(key::Escape);
           hb.PressKey(key::F10);
         },
         [&] {
           forms.push_back(Active()->Name());
           hb.PressKey('E', kAlt);  // ENTIRE Device: the form is there, nothing goes out
           hb.PressKey(key::Escape);
           mf.ShowEepromPage();
           ClickOn(*mf.cmdEraseData, 1, 3);
         },
         [&] { EXPECT_EQ(Active(), &mf.form); }});
  EXPECT_EQ(compareStatus, " DEMO MODE");
  EXPECT_EQ(forms, (std::vector<std::string>{"CM", "RS", "BU"}));
  EXPECT_TRUE(Sent().empty()) << Sent().size() << " transfers";
  EXPECT_EQ(hb.Beeps(), 0);
  // The Read commands among those tried would have put the part's erased 0x3FFF here.
  EXPECT_EQ(session.buffer.program[0], 0x1111);
}

TEST_F(SimulatedUiTest, TheConfigurationAndIdCommandsReportTheirOutcome) {
  Attach("part=16C74,erased", "16C74");
  struct Case {
    std::pair<int, int> key;
    const char* title;
    const char* text;
  } cases[] = {
      {{key::F5, kAlt}, "PROGRAM CONFIGURATION BITS ONLY", "Configuration Bits programmed successfully."},
      {{key::F6, kAlt}, "VERIFY CONFIGURATION BITS ONLY", "Configuration Bits verified successfully."},
      {{'O', kCtrl}, "PROGRAM ID ONLY", "ID locations programmed successfully."},
      {{'Y', kCtrl}, "VERIFY ID ONLY", "ID locations verified successfully."},
  };
  // The cases share one part and run in table order, so each verify follows the programming of the
  // same area.
  for (const Case& c : cases) {
    bool title = false, text = false;
    Drive({Keys(hb, {c.key}), [&] {
             title = Shows(c.title);
             text = Shows(c.text);
             hb.PressKey(key::Enter);
           }});
    EXPECT_TRUE(title) << c.title;
    EXPECT_TRUE(text) << c.text;
  }
  // Alt+F8 reads the configuration word into the panels and nothing else.
  Part().ProgramConfig(0x3FB9, Family::Eprom);  // XT, watchdog off
  // The part is erased, so a full read would turn this word into 0x3FFF. Its survival shows that
  // only the configuration word was fetched.
  session.buffer.program[0] = 0x0042;
  Drive({Keys(hb, {{key::F8, kAlt}}), [&] {
           EXPECT_TRUE(mf.optXT->Value());
           EXPECT_EQ(mf.chkWDT->Value(), 0);
           EXPECT_EQ(session.buffer.program[0], 0x0042);
         }});
  EXPECT_EQ(hb.Beeps(), 0);
}

TEST_F(SimulatedUiTest, EraseOnTheDataEepromPage) {
  // An unprotected part: only the data-area sequence, and the focus back on the page.
  Attach("part=16C84", "16C84");
  mf.ShowEepromPage();
  mf.CloseEditorPanel();
  Drive({[&] { ClickOn(*mf.cmdEraseData, 1, 3); },
         [&] {
           EXPECT_EQ(Active(), &mf.form);
           EXPECT_EQ(Focused(), mf.picEEdata);
           const sim::WireLog sent = Sent();
           // Stops the test before size() - 4 can wrap round on a shorter log. Only the last four
           // transfers are checked, and what the command sends before them is left open.
           ASSERT_GE(sent.size(), 4u);
           const std::vector<std::uint8_t> firsts = {sent[sent.size() - 4].lo, sent[sent.size() - 3].lo,
                                                     sent[sent.size() - 2].lo, sent[sent.size() - 1].lo};
           // The same shape as the program-area sequence in the bulk erase test, with 3 in place
           // of 2 and again ending in 7.
           EXPECT_EQ(firsts, (std::vector<std::uint8_t>{0x12, 3, 0x12, 3}));
           EXPECT_EQ(sent.back().hi, 7);
         }});
}

TEST_F(SimulatedUiTest, EraseOfAProtectedPartAsksBeforeUnlocking) {
  Attach("part=16C84,protected", "16C84");
  mf.ShowEepromPage();
  Drive({[&] { ClickOn(*mf.cmdEraseData, 1, 3); },
         [&] {
           ASSERT_EQ(Active()->Name(), "BC") << Dump();
           EXPECT_EQ(hb.Beeps(), 1);
           // Cleared while the question is open, so the log then holds only what the OK button
           // causes: one command, and no data erase after it.
           Programmer().ClearWireLog();
           ClickOn(*Active()->Find("cmdOK"), 1, 3);
         },
         [&] {
           EXPECT_EQ(Active(), &mf.form);
           const sim::WireLog sent = Sent();
           ASSERT_EQ(sent.size(), 1u) << "only the disable-protection command";
           EXPECT_EQ(sent[0].lo, 0x0F);
         }});
}

TEST_F(SimulatedUiTest, PortInformationNamesThePortAndItsType) {
  Attach("part=16C84", "16C84");
  bool port = false, type = false;
  Drive({Keys(hb, {{'P', kCtrl}}), [&] {
           port = Shows("Vornix connected to:  LPT1");
           type = Shows("Parallel port type:  BIDIRECTIONAL");
           hb.PressKey(key::Enter);
         }});
  EXPECT_TRUE(port) << Dump();
  EXPECT_TRUE(type);
  // The link stays up, so the N/A texts come from demo mode and not from a missing port. The
  // second Drive assigns both flags again.
  session.DemoMode = true;
  Drive({Keys(hb, {{'P', kCtrl}}), [&] {
           port = Shows("Vornix connected to:  N/A - DEMO MODE");
           type = Shows("Parallel port type:  N/A - DEMO MODE");
           hb.PressKey(key::Enter);
         }});
  EXPECT_TRUE(port) << Dump();
  EXPECT_TRUE(type);
}

TEST_F(SimulatedUiTest, APulledCableShowsOneFailureAndTheWindowStaysUsable) {
  // The cable comes out a little way into programming program memory.
  Attach("part=16C74,erased,pull-after=300", "16C74");
  LoadProgram({0x2805});
  std::vector<std::string> boxes;
  Drive({Keys(hb, {{key::F5, 0}}),
         [&] {
           boxes.push_back(Active()->Name());
           EXPECT_TRUE(Shows("COMMUNICATION FAILURE")) << Dump();
           EXPECT_TRUE(Shows("programming program memory")) << "what was being done";
           hb.PressKey(key::Enter);
         },
         [&] {
           EXPECT_EQ(Active(), &mf.form) << "one message, then the window";
           // The failure cuts the stage short, so this checks that the hints and the progress are
           // cleared on that way out as well.
           for (int col : {39, 50, 62, 73}) EXPECT_EQ(Colour(21, col), "74") << "no hint left lit at " << col;
           EXPECT_EQ(Line(0, 48), std::string(32, ' ')) << "no progress left";
           EXPECT_EQ(Focused(), mf.VScroll1);
           hb.PressKey(key::F1);  // the window still takes commands
         },
         [&] {
           boxes.push_back(Active()->Name());
           hb.PressKey(key::Escape);
         }});
  EXPECT_EQ(boxes, (std::vector<std::string>{"MsgBox", "DE"}));
  // Counted over the whole run, so neither a second failure nor the device form opened afterwards
  // has added a beep.
  EXPECT_EQ(hb.Beeps(), 1);
  EXPECT_EQ(session.buffer.program[0], 0x2805) << "programming leaves the buffer alone";
}

}  // namespace
}  // namespace vornix::ui::testing
