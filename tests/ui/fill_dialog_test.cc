// The fill dialog FI on the program page and the data EEPROM page.
#include "ui_fixture.h"

namespace vornix::ui::testing {
namespace {

constexpr int k16C84 = 12;

class FillDialogTest : public UiTest {
 protected:
  FillDialogTest() {
    mf.ConfirmDevice(k16C84);
    // The program's own fill command; the others stay recorded.
    mf.InstallCommands(commands, program.fileCommands, commands);
  }
  forms::TextBox* Field(const char* name) { return static_cast<forms::TextBox*>(program.app.ActiveForm()->Find(name)); }
  // F9, the three fields typed over (Tab between them), Enter, then the steps.
  template <class... Steps>
  void Fill(const std::string& start, const std::string& end, const std::string& data, Steps&&... after) {
    Drive({Keys(hb, {{key::F9, 0}}), [&, start, end, data] { hb.TypeText(start + "\t" + end + "\t" + data + "\r"); },
           std::function<void()>(std::forward<Steps>(after))...});
  }
  bool MessageShows(const std::string& text) { return forms::FindText(hb.Grid(), text).first >= 0; }
  // Two steps: the refusal shows after a beep and OK closes it; then the
  // named field has the focus with its text selected, and Esc closes FI.
  std::function<void()> Refusal(const char* title, const char* text) {
    return [this, title, text] {
      EXPECT_TRUE(MessageShows(title)) << Dump();
      EXPECT_TRUE(MessageShows(text)) << Dump();
      EXPECT_EQ(hb.Beeps(), 1);
      hb.ClearSounds();
      hb.PressKey(key::Enter);
    };
  }
  std::function<void()> FocusedSelected(const char* field) {
    return [this, field] {
      ASSERT_EQ(program.app.ActiveForm()->Name(), "FI");
      forms::TextBox* f = Field(field);
      EXPECT_EQ(program.app.ActiveForm()->ActiveControl(), f) << field;
      EXPECT_EQ(f->SelLength(), static_cast<int>(f->Text().size())) << field;
      hb.PressKey(key::Escape);
    };
  }
};

TEST_F(FillDialogTest, LayoutAndStartValues) {
  Drive({Keys(hb, {{key::F9, 0}}),
         [&] {
           ASSERT_EQ(program.app.ActiveForm()->Name(), "FI");
           EXPECT_EQ(forms::FindText(hb.Grid(), "Buffer Memory Fill"), (std::pair<int, int>{3, 30})) << Dump();
           EXPECT_EQ(Line(6, 13, 14), "START Address:");
           EXPECT_EQ(Line(9, 15, 12), "END Address:");
           EXPECT_EQ(Line(12, 16, 11), "DATA Value:");
           EXPECT_EQ(Line(8, 36, 4), "MAX:");
           EXPECT_EQ(Line(9, 36, 4), "03FF");
           EXPECT_EQ(Field("txtStart")->Text(), "0000");
           EXPECT_EQ(Field("txtEnd")->Text(), "0000");
           EXPECT_EQ(Field("txtData")->Text(), "3FFF");
           EXPECT_EQ(program.app.ActiveForm()->ActiveControl(), Field("txtStart"));
           EXPECT_EQ(Field("txtStart")->SelLength(), 4);
           EXPECT_NE(Dump().find("BULK FILL:"), std::string::npos);
           EXPECT_NE(Dump().find("Clear ALL"), std::string::npos);
           hb.TypeText("12345");
         },
         [&] {
           EXPECT_EQ(Field("txtStart")->Text(), "1234") << "four digits at most";
           // MAX: puts the top address into END and moves on to the value.
           ClickOn(*program.app.ActiveForm()->Find("Label7"));
         },
         [&] {
           EXPECT_EQ(Field("txtEnd")->Text(), "03FF");
           EXPECT_EQ(program.app.ActiveForm()->ActiveControl(), Field("txtData"));
           hb.PressKey(key::Escape);
         }});
}

TEST_F(FillDialogTest, AWholeDeviceFillWritesEveryWordAndTheChecksum) {
  const std::string before = mf.lblChecksum->Caption();
  Fill("0000", "03FF", "2800", [&] {
    EXPECT_EQ(program.app.ActiveForm(), &mf.form);
    for (int a = 0; a <= 0x3FF; ++a) ASSERT_EQ(session.buffer.program[a], 0x2800) << a;
    EXPECT_EQ(session.buffer.program[0x400], 0x3FFF) << "nothing past the top";
    EXPECT_NE(mf.lblChecksum->Caption(), before);
    EXPECT_EQ(mf.programLines[0]->Caption().substr(0, 11), "0000: 2800 ");
  });
}

TEST_F(FillDialogTest, RefusalsNameTheFieldToCorrect) {
  Fill("0000", "0400", "2800", Refusal("INVALID ADDRESS", "Address exceeds the device's limits."),
       FocusedSelected("txtEnd"));
  Fill("0010", "000F", "0", Refusal("WARNING", "START Address cannot exceed END Address."),
       FocusedSelected("txtStart"));
  Fill("0", "1", "4000", Refusal("INVALID WORD VALUE", "Word value cannot exceed 3FFF."), FocusedSelected("txtData"));
  Drive({Keys(hb, {{key::F9, 0}}),
         [&] {
           hb.PressKey(key::Backspace);  // START emptied
           hb.PressKey(key::Enter);
         },
         Refusal("  MORE INFO NEEDED  ", "Start address is missing"), FocusedSelected("txtStart")});
  EXPECT_EQ(session.buffer.program[0], 0x3FFF) << "nothing filled";
}

TEST_F(FillDialogTest, OnTheDataEepromPage) {
  mf.ShowEepromPage();
  Drive({[&] { ClickOn(*mf.Command2, 1, 3); },  // F&ILL
         [&] {
           EXPECT_EQ(Field("txtData")->Text(), "FF");
           EXPECT_EQ(Line(9, 36, 4), "003F");
           hb.TypeText("0\t3F\t100\r");
         },
         Refusal("INVALID BYTE VALUE", "Data value cannot exceed FF."), FocusedSelected("txtData"),
         [&] { ClickOn(*mf.Command2, 1, 3); }, [&] { hb.TypeText("10\t17\t5a\r"); },
         [&] {
           EXPECT_EQ(program.app.ActiveForm(), &mf.form);
           EXPECT_EQ(session.buffer.eeprom[0x0F], 0xFF);
           for (int c = 0x10; c <= 0x17; ++c) EXPECT_EQ(session.buffer.eeprom[c], 0x5A) << c;
           EXPECT_EQ(mf.eepromLines[2]->Caption().substr(0, 9), "0010: 5A ");
           EXPECT_EQ(Focused(), mf.txtData) << "back to the page and on to its editor";
         }});
}

TEST_F(FillDialogTest, ZeroAndClearAllForgetTheFile) {
  state.hexFileName = "/W/PROG.HEX";
  window.shortName = "PROG";
  mf.label49->SetCaption("PROG");
  mf.VScroll1->SetValue(10);
  const std::string before = mf.lblChecksum->Caption();
  Drive({Keys(hb, {{key::F9, 0}}), Keys(hb, {{'Z', kAlt}}), [&] {
           EXPECT_EQ(program.app.ActiveForm(), &mf.form);
           EXPECT_EQ(session.buffer.program[0], 0);
           EXPECT_EQ(session.buffer.program[0x3FF], 0);
           EXPECT_NE(mf.lblChecksum->Caption(), before) << "recomputed";
           EXPECT_EQ(mf.label49->Caption(), "");
           EXPECT_EQ(state.hexFileName, "");
         }});
  Drive({Keys(hb, {{key::F9, 0}}), Keys(hb, {{'C', kAlt}}), [&] {
           EXPECT_EQ(session.buffer.program[0x3FF], 0x3FFF);
           EXPECT_EQ(mf.VScroll1->Value(), 0);
         }});
}

}  // namespace
}  // namespace vornix::ui::testing
