// The ID editor, the Configuration Memory view, the About box and the serial
// numbers dialog.
#include <fmt/format.h>

#include "base/version.h"
#include "buffer/buffer_ops.h"
#include "ui/config_memory_dialog.h"
#include "ui/id_editor_dialog.h"
#include "ui_fixture.h"

namespace vornix::ui::testing {
namespace {

class IdEditorTest : public UiTest {
 protected:
  // Opens the editor with Ctrl+I, types `text` over the selected ID, presses
  // Enter, then runs `after` (inside the editor when it stayed open).
  void TypeAndConfirm(const std::string& text, std::function<void()> after) {
    Drive({Keys(hb, {{'I', kCtrl}}),
           [&, text] {
             hb.TypeText(text);
             hb.PressKey(key::Enter);
           },
           std::move(after)});
  }
};

TEST_F(IdEditorTest, LayoutAndLoad) {
  Drive({Keys(hb, {{'I', kCtrl}}), [&] {
           EXPECT_EQ(program.app.ActiveForm()->Name(), "ED");
           EXPECT_EQ(Line(3, 20, 38), "╔══════════ Edit Device ID ══════════╗");
           EXPECT_EQ(Line(6, 21, 12), "  Device ID:");
           EXPECT_NE(Line(6, 34, 11).find("7F7F7F7F"), std::string::npos) << Dump();
           EXPECT_EQ(Line(9, 32, 15), "Checksum = 37BF");
           EXPECT_NE(Line(12, 21, 36).find("CHECKSUM"), std::string::npos);
           EXPECT_NE(Line(12, 21, 36).find("CLEAR ID"), std::string::npos);
           auto* text = static_cast<forms::TextBox*>(program.app.ActiveForm()->Find("Text1"));
           EXPECT_EQ(text->SelLength(), 8) << "the text is selected";
           hb.PressKey(key::Escape);
         }});
}

TEST_F(IdEditorTest, AcceptsUpTo7FInEveryPair) {
  TypeAndConfirm("0a1B7f00", [&] {
    EXPECT_EQ(program.app.ActiveForm(), &mf.form);
    EXPECT_EQ(mf.lblID->Caption(), "0A1B7F00");
    EXPECT_EQ(session.buffer.id, (std::array<std::int16_t, 4>{0x0A, 0x1B, 0x7F, 0x00}));
  });
  TypeAndConfirm("7F7F7F7F", [&] { EXPECT_EQ(mf.lblID->Caption(), "7F7F7F7F"); });
}

TEST_F(IdEditorTest, RefusesAPairAbove7FWithAWarning) {
  TypeAndConfirm("80000000", [&] {
    EXPECT_EQ(hb.Beeps(), 1);
    EXPECT_EQ(program.app.ActiveForm()->Name(), "MsgBox");
    EXPECT_NE(forms::FindText(hb.Grid(), "Each of the four ID values must be '7F' or less.").first, -1) << Dump();
    EXPECT_NE(forms::FindText(hb.Grid(), "WARNING").first, -1);
    hb.PressKey(key::Enter);   // the box
    hb.PressKey(key::Escape);  // the editor
  });
  EXPECT_EQ(mf.lblID->Caption(), "7F7F7F7F");
}

TEST_F(IdEditorTest, AShortIdBeepsAndStaysOpen) {
  TypeAndConfirm("7F7F7F", [&] {
    EXPECT_EQ(hb.Beeps(), 1);
    ASSERT_EQ(program.app.ActiveForm()->Name(), "ED");
    EXPECT_EQ(program.app.ActiveForm()->ActiveControl()->Name(), "Text1");
    hb.PressKey(key::Escape);
  });
  EXPECT_EQ(mf.lblID->Caption(), "7F7F7F7F");
}

TEST_F(IdEditorTest, KeyFilterRefusesOtherKeysAndANinthDigit) {
  Drive({Keys(hb, {{'I', kCtrl}}),
         [&] {
           hb.TypeText("12g-34 5678");  // g, - and the blank refused; 9th digit refused
         },
         [&] {
           auto* text = static_cast<forms::TextBox*>(program.app.ActiveForm()->Find("Text1"));
           EXPECT_EQ(text->Text(), "12345678");
           hb.PressKey(key::Escape);
         }});
}

TEST_F(IdEditorTest, ChecksumClearIdAndCancel) {
  SetId(session.buffer, {1, 2, 3, 4});
  mf.ShowId();
  Drive({Keys(hb, {{'I', kCtrl}}), [&] { ClickOn(*program.app.ActiveForm()->Find("cmdChecksum"), 1, 4); },
         [&] {
           EXPECT_EQ(mf.lblID->Caption(), "03070B0F");
           EXPECT_EQ(session.buffer.id[0], 3);
           ClickOn(*mf.lblID, 0, 1);
         },
         [&] { ClickOn(*program.app.ActiveForm()->Find("cmdClearID"), 1, 4); },
         [&] {
           EXPECT_EQ(mf.lblID->Caption(), "7F7F7F7F");
           EXPECT_EQ(session.buffer.id[0], 0x3F7F);
           hb.PressKey('I', kCtrl);
         },
         [&] {
           hb.TypeText("01010101");
           ClickOn(*program.app.ActiveForm()->Find("cmdCancel"), 1, 4);
         },
         [&] {
           EXPECT_EQ(program.app.ActiveForm(), &mf.form);
           EXPECT_EQ(mf.lblID->Caption(), "7F7F7F7F");
         }});
}

TEST_F(UiTest, ConfigurationMemoryViewShowsTheBufferAndNoPart) {
  SetId(session.buffer, {0x12, 0x7F, 0x3F7F, 0});
  session.buffer.reserved = {0x1234, 0x3FFF, 0x00AB};
  session.buffer.config = 0x3FEF;
  Drive({Keys(hb, {{'C', kCtrl}}), [&] {
           EXPECT_EQ(Line(2, 7, 64), "╔═════════════════ Configuration Memory Space ═════════════════╗");
           EXPECT_EQ(Line(5, 8, 62), "            Parameter:          Buffer:  Device:  Address:    ");
           const std::vector<std::string> rows = {
               "User ID Location     (ID0): 3F92      N/A     0x2000",
               "User ID Location     (ID1): 3FFF      N/A     0x2001",
               "User ID Location     (ID2): 3FFF      N/A     0x2002",
               "User ID Location     (ID3): 3F80      N/A     0x2003",
               "Reserved Location   (RSV0): 1234      N/A     0x2004",
               "Reserved Location   (RSV1): 3FFF      N/A     0x2005",
               "Reserved Location   (RSV2): 00AB      N/A     0x2006",
               "Configuration Word (Fuses): 3FEF      N/A     0x2007",
           };
           for (int r = 0; r < 8; ++r) EXPECT_EQ(Line(7 + r, 12, 52), rows[static_cast<std::size_t>(r)]) << r;
           EXPECT_NE(forms::FindText(hb.Grid(), "READ").first, -1);
           hb.PressKey(key::Escape);
         }});
  EXPECT_EQ(session.buffer.config, 0x3FEFu) << "the view changes nothing";
}

TEST_F(UiTest, ConfigurationMemoryReadAsksThePartAgain) {
  int reads = 0;
  commands.configArea = [&]() -> std::optional<std::array<std::uint32_t, 8>> {
    ++reads;
    return std::array<std::uint32_t, 8>{0x3FFF, 1, 2, 3, 4, 5, 6, 0x13FBF};
  };
  Drive({Keys(hb, {{'C', kCtrl}}),
         [&] {
           EXPECT_EQ(reads, 1);
           EXPECT_EQ(Line(14, 49, 4), "3FBF") << "the last four digits";
           hb.PressKey(key::Enter);  // READ is the default button
         },
         [&] {
           EXPECT_EQ(reads, 2);
           hb.PressKey(key::Escape);
         }});
  session.DemoMode = true;
  Drive({Keys(hb, {{'C', kCtrl}}), [&] {
           EXPECT_EQ(Line(7, 49, 4), " N/A");
           hb.PressKey(key::Escape);
         }});
  EXPECT_EQ(reads, 2);
}

TEST_F(UiTest, AboutBoxLayoutAndClosing) {
  for (int closing : {key::Enter, key::Escape}) {
    Drive({[&] {
             hb.PressKey('V', kAlt);
             hb.PressKey('A');
           },
           [&] {
             EXPECT_EQ(program.app.ActiveForm()->Name(), "AB");
             EXPECT_EQ(Line(1, 12, 55), "╔═════════════════════════════════════════════════════╗");
             EXPECT_EQ(Line(2, 25, 30), "┌────────────────────────────┐");
             EXPECT_EQ(Line(3, 26, 28), "           Vornix           ");
             EXPECT_EQ(Line(4, 26, 28), "      Device Programmer     ");
             EXPECT_EQ(Colour(3, 30), "71");
             EXPECT_EQ(Line(7, 25, 31), "PIC16CXX Development Programmer");
             EXPECT_EQ(Line(9, 35, 11), std::string("Version ") + kVersion);
             EXPECT_EQ(Line(20, 35, 10), "║   OK   ║") << Dump();
             hb.PressKey(closing);
           },
           [&] { EXPECT_EQ(program.app.ActiveForm(), &mf.form); }});
  }
}

TEST_F(UiTest, SerialNumbersDialog) {
  int asked = 0;
  for (int closing : {key::Enter, key::Escape}) {
    Drive({Keys(hb, {{'S', kCtrl}}), [&] {
             EXPECT_EQ(Line(3, 23, 32), "╔═══════ Serial Numbers ═══════╗");
             EXPECT_EQ(Line(5, 29, 20), "┌──────────────────┐");
             EXPECT_EQ(Line(6, 30, 18), " Software: 1001   ");
             EXPECT_EQ(Line(7, 30, 18), " Firmware: N/A    ");
             EXPECT_EQ(Colour(6, 41), "71");
             EXPECT_EQ(Line(10, 33, 12), std::string("Version: ") + kVersion);
             hb.PressKey(closing);
           }});
  }
  // With a programmer, each showing asks it afresh.
  commands.firmwareSerial = [&]() -> std::optional<int> { return 4242 + asked++; };
  for (int i = 0; i < 2; ++i)
    Drive({Keys(hb, {{'S', kCtrl}}), [&] {
             EXPECT_EQ(Line(7, 41, 6), fmt::format("{:<6}", 4242 + i));
             hb.PressKey(key::Escape);
           }});
  EXPECT_EQ(asked, 2);
}

}  // namespace
}  // namespace vornix::ui::testing
