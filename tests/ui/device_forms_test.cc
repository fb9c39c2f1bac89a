// The forms of the device operations, shown on their own: VE, BL, PA, SE, BU
// and BC, their places, texts and colours on the screen, and their answers.
#include "ui/area_list_dialog.h"
#include "ui/bulk_erase_dialog.h"
#include "ui/patch_dialog.h"
#include "ui/protected_dialog.h"
#include "ui/unprotect_dialog.h"
#include "ui_fixture.h"

namespace vornix::ui::testing {
namespace {

const std::vector<std::string> kVELines = {
    // clang-format off
    "╔═══════════════════ WARNING═══════════════════╗",
    "║                 VERIFY ERROR                 ║",
    "║                                              ║",
    "║   The following areas failed verification:   ║",
    "║                                              ║",
    "║              ┌────────────────┐              ║",
    "║              │Program Memory  │              ║",
    "║              │ID 1            │              ║",
    "║              │Data EE         │              ║",
    "║              │                │              ║",
    "║              │                │              ║",
    "║              │                │              ║",
    "║              │                │              ║",
    "║              │                │              ║",
    "║              │                │              ║",
    "║              │                │              ║",
    "║              └────────────────┘              ║",
    "║                  ╔════════╗                  ║",
    "║                  ║   OK   ║                  ║",
    "║                  ╚════════╝                  ║",
    "╚══════════════════════════════════════════════╝",
    // clang-format on
};

const std::vector<std::string> kBLLines = {
    // clang-format off
    "╔═══════════════════ WARNING═══════════════════╗",
    "║              BLANK CHECK ERROR               ║",
    "║                                              ║",
    "║     The following areas are not erased:      ║",
    "║                                              ║",
    "║              ┌────────────────┐              ║",
    "║              │Program Memory  │              ║",
    "║              │                │              ║",
    "║              │                │              ║",
    "║              │                │              ║",
    "║              │                │              ║",
    "║              │                │              ║",
    "║              │                │              ║",
    "║              │                │              ║",
    "║              │                │              ║",
    "║              │                │              ║",
    "║              └────────────────┘              ║",
    "║                  ╔════════╗                  ║",
    "║                  ║   OK   ║                  ║",
    "║                  ╚════════╝                  ║",
    "╚══════════════════════════════════════════════╝",
    // clang-format on
};

const std::vector<std::string> kPALines = {
    // clang-format off
    "╔════════════════════════════════════════════════╗",
    "║             *** W A R N I N G ***              ║",
    "║                                                ║",
    "║               BLANK CHECK ERROR                ║",
    "║                                                ║",
    "║  Programming will fail unless the data to      ║",
    "║  be programmed is equal to or less than        ║",
    "║  the device data on a word by word basis.      ║",
    "║  This applies to the program memory,           ║",
    "║  configuration bits, and the ID locations.     ║",
    "║  If you want to 'patch' program this device    ║",
    "║  select 'OK', but remember that the state      ║",
    "║  of EPROM cells can only go from logic '1's    ║",
    "║  to logic '0's.  Caveat Emptor!                ║",
    "║                                                ║",
    "║           Continue with programming?           ║",
    "║                                                ║",
    "║         ┌────────┐          ╔════════╗         ║",
    "║         │   OK   │          ║ CANCEL ║         ║",
    "║         └────────┘          ╚════════╝         ║",
    "╚════════════════════════════════════════════════╝",
    // clang-format on
};

const std::vector<std::string> kSELines = {
    // clang-format off
    "╔═════════════════════════════════╗",
    "║                                 ║",
    "║      *** W A R N I N G ***      ║",
    "║                                 ║",
    "║    PIC16C74 IS CODE-PROTECTED   ║",
    "║   Device needs to be erased.    ║",
    "║                                 ║",
    "║           ╔═════════╗           ║",
    "║           ║  ABORT  ║           ║",
    "║           ╚═════════╝           ║",
    "╚═════════════════════════════════╝",
    // clang-format on
};

const std::vector<std::string> kBULines = {
    // clang-format off
    "╔═══Bulk Erase EEPROM Memory═══╗",
    "║                              ║",
    "║    ╔════════════════════╗    ║",
    "║    ║   ENTIRE Device    ║    ║",
    "║    ╚════════════════════╝    ║",
    "║    ┌────────────────────┐    ║",
    "║    │  PROGRAM and DATA  │    ║",
    "║    └────────────────────┘    ║",
    "║    ┌────────────────────┐    ║",
    "║    │ PROGRAM area only  │    ║",
    "║    └────────────────────┘    ║",
    "║    ┌────────────────────┐    ║",
    "║    │   DATA area only   │    ║",
    "║    └────────────────────┘    ║",
    "║                              ║",
    "║    ┌────────────────────┐    ║",
    "║    │       CANCEL       │    ║",
    "║    └────────────────────┘    ║",
    "╚══════════════════════════════╝",
    // clang-format on
};

const std::vector<std::string> kBCLines = {
    "╔══════════════════════  WARNING ══════════════════════╗",
    "║                                                      ║",
    "║               DEVICE IS CODE-PROTECTED               ║",
    "║                                                      ║",
    "║  Unlocking part will clear all EEPROM memory areas.  ║",
    "║                                                      ║",
    "║       Do you wish to DISABLE code-protection?        ║",
    "║                                                      ║",
    "║            ┌────────┐          ╔════════╗            ║",
    "║            │   OK   │          ║ CANCEL ║            ║",
    "║            └────────┘          ╚════════╝            ║",
    "╚══════════════════════════════════════════════════════╝",
};

class DeviceFormsTest : public UiTest {
 protected:
  // The screen inside a form's outer rectangle, line by line.
  std::vector<std::string> Box(const forms::Form& f) {
    const forms::Rect r = f.Bounds();
    std::vector<std::string> out;
    for (int i = 0; i < r.height; ++i) out.push_back(Line(r.row + i, r.col, r.width));
    return out;
  }
  forms::Form* Active() { return program.app.ActiveForm(); }
};

TEST_F(DeviceFormsTest, PlacesTextsAndColours) {
  struct Seen {
    std::string name;
    forms::Rect bounds;
    std::vector<std::string> lines;
    std::string inside, heading;  // colours of an inside cell and of the heading
  };
  struct Case {
    forms::Rect bounds;
    const std::vector<std::string>* lines;
    std::string inside;
    int headingRow, headingCol;  // a cell of the highlighted heading, in the form
    std::function<void(std::function<void(forms::Form&)>)> show;
    const char* name;
  };
  auto shown = [&](forms::Form& f, std::function<void(forms::Form&)> look) { hb.WhenIdle([&f, look] { look(f); }); };
  const Case cases[] = {
      {{1, 15, 21, 48},
       &kVELines,
       "70",
       1,
       20,
       [&](auto look) {
         VerifyErrorsDialog d(program.app, {"Program Memory", "ID 1", "Data EE"});
         shown(d.form, look);
         d.Show();
       },
       "VE"},
      {{1, 15, 21, 48},
       &kBLLines,
       "70",
       1,
       20,
       [&](auto look) {
         BlankErrorsDialog d(program.app, {"Program Memory"});
         shown(d.form, look);
         d.Show();
       },
       "BL"},
      {{1, 15, 21, 50},
       &kPALines,
       "71",
       3,
       20,
       [&](auto look) {
         PatchDialog d(program.app);
         shown(d.form, look);
         d.Show();
       },
       "PA"},
      {{5, 21, 11, 35},
       &kSELines,
       "70",
       -1,
       -1,
       [&](auto look) {
         ProtectedDialog d(program.app, "  PIC16C74 IS CODE-PROTECTED");
         shown(d.form, look);
         d.Show();
       },
       "SE"},
      {{2, 23, 19, 32},
       &kBULines,
       "70",
       -1,
       -1,
       [&](auto look) {
         BulkEraseDialog d(program.app, nullptr);
         shown(d.form, look);
         d.Show();
       },
       "BU"},
      {{6, 12, 12, 56},
       &kBCLines,
       "74",
       2,
       20,
       [&](auto look) {
         UnprotectDialog d(program.app);
         shown(d.form, look);
         d.Show();
       },
       "BC"},
  };
  for (const Case& c : cases) {
    Seen seen;
    c.show([&](forms::Form& f) {
      seen.name = Active() ? Active()->Name() : "";
      seen.bounds = f.Bounds();
      seen.lines = Box(f);
      seen.inside = Colour(f.Bounds().row + 1, f.Bounds().col + 1);
      if (c.headingRow >= 0) seen.heading = Colour(f.Bounds().row + c.headingRow, f.Bounds().col + c.headingCol);
      hb.PressKey(key::Escape);
    });
    EXPECT_EQ(seen.name, c.name);
    EXPECT_EQ(seen.bounds.row, c.bounds.row) << c.name;
    EXPECT_EQ(seen.bounds.col, c.bounds.col) << c.name;
    EXPECT_EQ(seen.bounds.height, c.bounds.height) << c.name;
    EXPECT_EQ(seen.bounds.width, c.bounds.width) << c.name;
    EXPECT_EQ(seen.lines, *c.lines) << c.name << "\n" << Dump();
    EXPECT_EQ(seen.inside, c.inside) << c.name;
    if (c.headingRow >= 0) {
      EXPECT_EQ(seen.heading, "07") << c.name << ": the heading is highlighted";
    }
    EXPECT_EQ(Active(), &mf.form) << c.name << ": Esc closes it";
  }
}

TEST_F(DeviceFormsTest, TheAreaListsKeepTheOrderTheyAreGiven) {
  const std::vector<std::string> areas = {"Program Memory", "ID 1", "Rsv 0", "Config Word", "Data EE"};
  std::vector<std::string> listed;
  VerifyErrorsDialog ve(program.app, areas);
  hb.WhenIdle([&] {
    for (int i = 0; i < ve.lstVerStats->ListCount(); ++i) listed.push_back(ve.lstVerStats->List(i));
    EXPECT_EQ(Active()->ActiveControl(), ve.cmdOK);
    hb.PressKey(key::Enter);
  });
  ve.Show();
  EXPECT_EQ(listed, areas);
  EXPECT_EQ(Active(), &mf.form) << "Enter closes it";

  // All ten areas show at once, without scrolling.
  const std::vector<std::string> all = {"Program Memory", "ID 0",  "ID 1",  "ID 2",        "ID 3",
                                        "Rsv 0",          "Rsv 1", "Rsv 2", "Config Word", "Data EE"};
  BlankErrorsDialog bl(program.app, all);
  std::vector<std::string> rows;
  hb.WhenIdle([&] {
    const forms::Rect r = bl.lstBlankStats->ScreenRect();
    for (int i = 1; i <= 10; ++i) rows.push_back(Line(r.row + i, r.col + 1, 14));
    ClickOn(*bl.cmdOK, 1, 3);
  });
  bl.Show();
  std::vector<std::string> want;
  for (const auto& a : all) want.push_back(a + std::string(14 - a.size(), ' '));
  EXPECT_EQ(rows, want);
  EXPECT_EQ(Active(), &mf.form);
}

TEST_F(DeviceFormsTest, PatchAndUnprotectGoOnOnlyOnOk) {
  // Each form's default is CANCEL: Enter and Esc both stop.
  struct Answer {
    const char* how;
    std::function<void(forms::CommandButton& ok)> act;
    bool want;
  };
  const Answer answers[] = {
      {"Enter", [&](forms::CommandButton&) { hb.PressKey(key::Enter); }, false},
      {"Esc", [&](forms::CommandButton&) { hb.PressKey(key::Escape); }, false},
      {"click on OK", [&](forms::CommandButton& ok) { ClickOn(ok, 1, 3); }, true},
      {"Tab to OK, Space",
       [&](forms::CommandButton&) {
         hb.PressKey(key::Tab);
         hb.PressKey(key::Space);
       },
       true},
  };
  for (const Answer& a : answers) {
    PatchDialog pa(program.app);
    hb.WhenIdle([&] { a.act(*pa.cmdYES); });
    EXPECT_EQ(pa.Show(), a.want) << "PA, " << a.how;
    UnprotectDialog bc(program.app);
    hb.WhenIdle([&] { a.act(*bc.cmdOK); });
    EXPECT_EQ(bc.Show(), a.want) << "BC, " << a.how;
    EXPECT_EQ(Active(), &mf.form);
  }
}

TEST_F(DeviceFormsTest, BulkEraseButtonsEraseAndOnlyCancelCloses) {
  std::vector<BulkEraseChoice> sent;
  BulkEraseDialog bu(program.app, [&](BulkEraseChoice c) { sent.push_back(c); });
  bool openAfterButtons = false;
  hb.WhenIdle([&] {
    ClickOn(*bu.cmdProg, 1, 3);
    ClickOn(*bu.cmdProg, 1, 3);
    hb.PressKey('E', kAlt);
    hb.PressKey('A', kAlt);
    hb.PressKey('D', kAlt);
  });
  hb.WhenIdle([&] {
    openAfterButtons = Active() == &bu.form;
    ClickOn(*bu.cmdCancel, 1, 3);
  });
  bu.Show();
  EXPECT_TRUE(openAfterButtons);
  EXPECT_EQ(sent, (std::vector<BulkEraseChoice>{BulkEraseChoice::ProgramOnly, BulkEraseChoice::ProgramOnly,
                                                BulkEraseChoice::Entire, BulkEraseChoice::ProgramAndData,
                                                BulkEraseChoice::DataOnly}));
  EXPECT_EQ(Active(), &mf.form);
}

TEST_F(DeviceFormsTest, TheCodeProtectedFormClosesOnEnterOrEsc) {
  for (int k : {key::Enter, key::Escape}) {
    ProtectedDialog se(program.app, " PIC16C622 IS CODE-PROTECTED");
    std::string line;
    hb.WhenIdle([&] {
      line = Line(9, 22, 33);
      hb.PressKey(k);
    });
    se.Show();
    EXPECT_EQ(line, "   PIC16C622 IS CODE-PROTECTED   ");
    EXPECT_EQ(Active(), &mf.form);
  }
}

}  // namespace
}  // namespace vornix::ui::testing
