// The memory editor panel on the main window: the hexadecimal fields, OK with
// the address field's tag, INC and DEC, ASCII mode, the refusals, and the
// edited word highlighted on the page; the data EEPROM page's buttons.
#include "ui_fixture.h"

namespace vornix::ui::testing {
namespace {

constexpr int k16C84 = 12;

class EditorTest : public UiTest {
 protected:
  EditorTest() { mf.ConfirmDevice(k16C84); }
  // F4, then the steps.
  template <class... Steps>
  void Edit(Steps&&... steps) {
    Drive({Keys(hb, {{key::F4, 0}}), std::function<void()>(std::forward<Steps>(steps))...});
  }
  bool MessageShows(const std::string& text) { return forms::FindText(hb.Grid(), text).first >= 0; }
  // The screen cell of word `k` of program page line `line`.
  std::pair<int, int> WordCell(int line, int k) {
    auto [row, col] = At(*mf.programLines[static_cast<std::size_t>(line)]);
    return {row, col + 6 + 5 * k};
  }
};

TEST_F(EditorTest, TheFieldsTakeFourHexDigitsAndNoMore) {
  Edit(
      [&] {
        ASSERT_EQ(Focused(), mf.txtAddress);
        EXPECT_EQ(mf.txtAddress->SelLength(), 4) << "the text is selected";
        hb.TypeText("12g345");
      },
      [&] {
        EXPECT_EQ(mf.txtAddress->Text(), "1234");
        mf.txtData->SetFocus();
        hb.TypeText("3fff5");
      },
      [&] {
        EXPECT_EQ(mf.txtData->Text(), "3FFF") << "a to f in capitals";
        // Overtype: a digit replaces one within the four, none after the fourth.
        hb.PressKey(key::Insert);
        hb.PressKey(key::Home);
        hb.TypeText("1");
        hb.PressKey(key::End);
        hb.TypeText("2");
      },
      [&] {
        EXPECT_EQ(mf.txtData->Text(), "1FFF");
        hb.PressKey(key::Insert);
      });
}

TEST_F(EditorTest, OkOnTheAddressShowsTheCellThenOkOnTheDataWritesIt) {
  session.buffer.program[0x20] = 0x1234;
  const std::string checksum = mf.lblChecksum->Caption();
  Edit([&] { hb.TypeText("0020\r"); },
       [&] {
         EXPECT_EQ(mf.txtData->Text(), "1234");
         EXPECT_EQ(Focused(), mf.txtData);
         EXPECT_EQ(mf.txtData->SelLength(), 4);
         EXPECT_EQ(session.buffer.program[0x20], 0x1234) << "nothing written";
         EXPECT_EQ(mf.txtAddress->Tag(), "NO");
         // The word is highlighted on its page line.
         auto [row, col] = WordCell(4, 0);
         EXPECT_EQ(Line(row, col, 4), "1234");
         EXPECT_EQ(Colour(row, col), "13");
         EXPECT_EQ(Colour(row, col + 5), "31");
         hb.TypeText("2abc\r");
       },
       [&] {
         EXPECT_EQ(session.buffer.program[0x20], 0x2ABC);
         EXPECT_EQ(mf.txtAddress->Text(), "0021");
         EXPECT_EQ(mf.txtData->Text(), "3FFF");
         EXPECT_NE(mf.lblChecksum->Caption(), checksum);
         EXPECT_EQ(mf.programLines[4]->Caption().substr(0, 15), "0020: 2ABC 3FFF");
         auto [row, col] = WordCell(4, 1);
         EXPECT_EQ(Colour(row, col), "13") << "the highlight moved on";
         EXPECT_EQ(Colour(row, col - 5), "31");
       });
}

TEST_F(EditorTest, PlusAndMinusStepAndWrapAtTheTop) {
  session.buffer.program[0] = 0x0001;
  session.buffer.program[0x3FF] = 0x03FF;
  Edit([&] { hb.TypeText("03FF\r"); },
       [&] {
         hb.TypeText("+");  // in the data field
       },
       [&] {
         EXPECT_EQ(mf.txtAddress->Text(), "0000");
         EXPECT_EQ(mf.txtData->Text(), "0001") << "not inserted";
         hb.TypeText("-");
       },
       [&] {
         EXPECT_EQ(mf.txtAddress->Text(), "03FF");
         EXPECT_EQ(mf.txtData->Text(), "03FF");
         EXPECT_EQ(mf.VScroll1->Value(), 112) << "the page follows the edited word";
         mf.txtAddress->SetFocus();
         hb.TypeText("+");  // in the address field
       },
       [&] {
         EXPECT_EQ(mf.txtAddress->Text(), "0000");
         EXPECT_EQ(mf.VScroll1->Value(), 0);
         ClickOn(*mf.cmdDEC, 1, 2);
       },
       [&] {
         EXPECT_EQ(mf.txtAddress->Text(), "03FF");
         ClickOn(*mf.cmdINC, 1, 2);
       },
       [&] { EXPECT_EQ(mf.txtAddress->Text(), "0000"); });
}

TEST_F(EditorTest, RefusedAddressAndValue) {
  session.buffer.program[0x10] = 0x0AAA;
  Edit([&] { hb.TypeText("0400\r"); },
       [&] {
         EXPECT_TRUE(MessageShows("INVALID ADDRESS")) << Dump();
         EXPECT_TRUE(MessageShows("Maximum Device Address of 3FF Exceeded."));
         EXPECT_EQ(hb.Beeps(), 1);
         hb.PressKey(key::Enter);
       },
       [&] {
         EXPECT_EQ(mf.txtAddress->Text(), "0000");
         EXPECT_EQ(Focused(), mf.txtAddress);
         EXPECT_EQ(mf.txtAddress->SelLength(), 4);
         hb.TypeText("0010\r4000\r");
       },
       [&] {
         EXPECT_TRUE(MessageShows("INVALID WORD VALUE")) << Dump();
         EXPECT_TRUE(MessageShows("Maximum PIC Word Value of 3FFF Exceeded."));
         hb.PressKey(key::Enter);
       },
       [&] {
         EXPECT_EQ(mf.txtData->Text(), "3FFF");
         EXPECT_EQ(Focused(), mf.txtData);
         EXPECT_EQ(session.buffer.program[0x10], 0x0AAA) << "the cell is unchanged";
         mf.txtData->SetText("");
         hb.ClearSounds();
         hb.PressKey(key::Enter);
       },
       [&] {
         EXPECT_EQ(hb.Beeps(), 1) << "an empty value only beeps";
         EXPECT_EQ(program.app.ActiveForm(), &mf.form);
       });
}

TEST_F(EditorTest, AsciiModeStoresTypedCharactersAsLiteralsAndBackspaceStepsBack) {
  Edit([&] { hb.TypeText("0010\r"); },
       [&] {
         hb.PressKey('A', kAlt);  // "&ASCII Mode"
       },
       [&] {
         EXPECT_TRUE(window.asciiMode);
         EXPECT_EQ(mf.chkASCIIMode->Value(), 1);
         EXPECT_EQ(Focused(), mf.txtData);
         hb.TypeText("A+");
       },
       [&] {
         EXPECT_EQ(session.buffer.program[0x10], 0x3441);
         EXPECT_EQ(session.buffer.program[0x11], 0x342B) << "\"+\" is a character here";
         EXPECT_EQ(mf.txtAddress->Text(), "0012");
         hb.PressKey(key::Backspace);
       },
       [&] {
         EXPECT_EQ(mf.txtAddress->Text(), "0011");
         EXPECT_EQ(mf.txtData->Text(), "342B");
         EXPECT_EQ(session.buffer.program[0x12], 0x3FFF) << "backspace writes nothing";
         EXPECT_EQ(mf.lblEditAscii->Caption(), "+");
         ClickOn(*mf.cmdEditExit, 1, 3);  // closing switches the mode off
       },
       [&] {
         EXPECT_FALSE(window.asciiMode);
         EXPECT_EQ(mf.chkASCIIMode->Value(), 0);
         EXPECT_FALSE(mf.programEditCell->Visible()) << "no highlight without the editor";
       });
}

TEST_F(EditorTest, AnAmpersandShowsInTheCharacterDisplay) {
  Edit(
      [&] {
        mf.txtData->SetFocus();
        hb.TypeText("0026\r");
      },
      [&] { hb.TypeText("-"); },
      [&] {
        EXPECT_EQ(mf.txtData->Text(), "0026");
        EXPECT_EQ(mf.lblEditAscii->Caption(), "&&");
        auto [row, col] = At(*mf.lblEditAscii);
        EXPECT_EQ(Line(row, col, 3), " & ");
      });
}

TEST_F(EditorTest, APickedCellMovesTheEditorAndItsHighlight) {
  session.buffer.program[0x13] = 0x0BCD;
  Edit(
      [&] {
        auto [row, col] = WordCell(2, 3);
        hb.Click(row, col + 1);
      },
      [&] {
        EXPECT_EQ(mf.txtAddress->Text(), "0013");
        EXPECT_EQ(mf.txtData->Text(), "0BCD");
        auto [row, col] = WordCell(2, 3);
        EXPECT_EQ(Colour(row, col), "13");
        hb.Click(row, col + 2);  // a click on the highlight itself
      },
      [&] {
        EXPECT_EQ(mf.txtAddress->Text(), "0013");
        mf.VScroll1->SetValue(3);  // scrolled away: no highlight on another word
      },
      [&] {
        EXPECT_FALSE(mf.programEditCell->Visible());
        mf.VScroll1->SetValue(0);
      },
      [&] { EXPECT_TRUE(mf.programEditCell->Visible()); });
}

TEST_F(EditorTest, OnTheDataEepromPageTheEditorWrapsAtItsTopAndTheButtonsAct) {
  session.buffer.eeprom[0x3F] = 0x12;
  Drive({Keys(hb, {{'M', kCtrl}}),
         [&] {
           ASSERT_TRUE(mf.EditorOpen());
           EXPECT_TRUE(mf.eepromEditCell->Visible());
           hb.TypeText("-");
         },
         [&] {
           EXPECT_EQ(mf.txtAddress->Text(), "003F");
           EXPECT_EQ(mf.txtData->Text(), "0012");
           hb.TypeText("+");
         },
         [&] {
           EXPECT_EQ(mf.txtAddress->Text(), "0000");
           hb.TypeText("100\r");
         },
         [&] {
           EXPECT_TRUE(MessageShows("Maximum EEPROM Data byte of FF Exceeded.")) << Dump();
           hb.PressKey(key::Enter);
           hb.TypeText("55\r");
         },
         [&] {
           EXPECT_EQ(session.buffer.eeprom[0], 0x55);
           EXPECT_EQ(mf.eepromLines[0]->Caption().substr(0, 9), "0000: 55 ");
           auto [row, col] = At(*mf.eepromLines[0]);
           EXPECT_EQ(Colour(row, col + 9), "13") << "the next byte is highlighted";
           mf.txtAddress->SetFocus();
           hb.TypeText("0040\r");
         },
         [&] {
           EXPECT_TRUE(MessageShows("Maximum Data EEPROM Address of 3F Exceeded.")) << Dump();
           hb.PressKey(key::Enter);
           hb.PressKey('C', kAlt);  // CLEAR
         },
         [&] {
           EXPECT_EQ(session.buffer.eeprom[0], 0xFF);
           EXPECT_EQ(session.buffer.eeprom[0x3F], 0xFF);
           EXPECT_EQ(Focused(), mf.txtData) << "back to the page, which passes it to the editor";
           hb.PressKey('R', kAlt);  // ERASE, a device command
         },
         [&] { EXPECT_EQ(commands.Only({"eraseData"}).size(), 1u); }});
}

}  // namespace
}  // namespace vornix::ui::testing
