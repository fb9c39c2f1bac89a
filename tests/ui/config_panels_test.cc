// The configuration panels follow the word, and every click rewrites its bits
// and the checksum.
#include "ui_fixture.h"

namespace vornix::ui::testing {
namespace {

// The state one word should give the panels: the option chosen in each of two groups and the three
// check box values, 1 for ticked.
struct Shown {
  forms::OptionButton* osc;
  int wdt, put, bod;
  forms::OptionButton* protect;
};

TEST_F(UiTest, PanelsFollowTheWordForEachLayoutFamily) {
  struct Case {
    int device;
    std::uint32_t word;
    std::function<Shown()> expected;
  };
  // Bits 1:0 choose the oscillator (00 LP, 01 XT, 10 HS, 11 RC), bit 2 is the watchdog, bit 3 the
  // power-up timer box and bits 5:4 the protection. 0x3FD9 ends in 01 1001: protection 01 is 3/4
  // on the 16C64, power-up timer 1, watchdog 0, oscillator 01 XT.
  const std::vector<Case> cases = {
      // D: 16C64, 0x3FFF: RC, watchdog on, power-up timer on, OFF.
      {6, 0x3FFF,
       [&] {
         return Shown{mf.optRC, 1, 1, 0, mf.optCodeProtectOff};
       }},
      // D: bit 4 clear, bit 5 set shows 1/2.
      {6, 0x3FE8,
       [&] {
         return Shown{mf.optLP, 0, 1, 0, mf.optCodeProtectOneHalf};
       }},
      {6, 0x3FD9,
       [&] {
         return Shown{mf.optXT, 0, 1, 0, mf.optCodeProtectThreeFourths};
       }},
      {10, 0x3FC6,
       [&] {
         return Shown{mf.optHS, 1, 0, 0, mf.optCodeProtectAll};
       }},
      // S: 16C84, the same word shows ALL.
      {12, 0x3FE8,
       [&] {
         return Shown{mf.optLP, 0, 1, 0, mf.optCodeProtectAll};
       }},
      {15, 0x3FFF,
       [&] {
         return Shown{mf.optRC, 1, 1, 0, mf.optCodeProtectOff};
       }},
  };
  for (const Case& c : cases) {
    mf.ConfirmDevice(c.device);
    // Confirming a device resets the configuration to 0x3FFF, so the word goes in afterwards.
    session.buffer.config = c.word;
    mf.ConfigToControls();
    const Shown want = c.expected();
    SCOPED_TRACE(::testing::Message() << "device " << c.device << " word " << std::hex << c.word);
    EXPECT_TRUE(want.osc->Value());
    EXPECT_EQ(mf.chkWDT->Value(), want.wdt);
    EXPECT_EQ(mf.chkPUT->Value(), want.put);
    EXPECT_EQ(mf.chkBOD->Value(), want.bod);
    EXPECT_TRUE(want.protect->Value());
    EXPECT_EQ(session.buffer.config, c.word) << "showing the word changes nothing";
  }
}

TEST_F(UiTest, ClicksRewriteTheirBitsAndTheChecksum) {
  struct Case {
    int device;
    std::function<forms::Control*()> control;
    std::uint32_t word;
    // Null where only agreement with window.checksumText is checked.
    const char* checksum;
  };
  // Every case starts from the erased 0x3FFF. On the 16C64 the erased checksum is 37BF, so
  // clearing bit 2 gives 37BB, both oscillator bits 37BC and bit 3 37B7. ALL on the 16C84 gives
  // FC6F, not 3BFF less 0x10: a protected part is summed differently.
  const std::vector<Case> cases = {
      // 16C64: 1/2 from the erased word gives bits 5:4 = 10.
      {6, [&] { return mf.optCodeProtectOneHalf; }, 0x3FEF, nullptr},
      {6, [&] { return mf.optCodeProtectAll; }, 0x3FCF, nullptr},
      // Watchdog off changes the sum by the bit's weight.
      {6, [&] { return mf.chkWDT; }, 0x3FFB, "37BB"},
      {6, [&] { return mf.optLP; }, 0x3FFC, "37BC"},
      {6, [&] { return mf.chkPUT; }, 0x3FF7, "37B7"},
      // 16C84: ALL leaves bit 5 set and clears bit 4.
      {12, [&] { return mf.optCodeProtectAll; }, 0x3FEF, "FC6F"},
      {12, [&] { return mf.optHS; }, 0x3FFE, "3BFE"},
      {15, [&] { return mf.optXT; }, 0x3FFD, nullptr},
  };
  for (const Case& c : cases) {
    mf.ConfirmDevice(c.device);
    forms::Control* control = c.control();
    Drive({[&] { ClickOn(*control, 0, 1); }});
    SCOPED_TRACE(control->Name());
    EXPECT_EQ(session.buffer.config, c.word);
    if (c.checksum) {
      EXPECT_EQ(mf.lblChecksum->Caption(), c.checksum);
    }
    EXPECT_EQ(mf.lblChecksum->Caption(), window.checksumText);
  }
}

TEST_F(UiTest, ClearConfigurationBitsShowsTheErasedWordAndItsChecksum) {
  mf.ConfirmDevice(12);
  // The word, the panels and the checksum are all taken away from the erased state first, so
  // Ctrl+L has something to put back in each.
  session.buffer.config = 0x3FE8;
  mf.ConfigToControls();
  mf.UpdateChecksum();
  Drive({Keys(hb, {{'L', kCtrl}}), [&] {
           EXPECT_EQ(session.buffer.config, 0x3FFFu);
           EXPECT_TRUE(mf.optRC->Value());
           EXPECT_TRUE(mf.optCodeProtectOff->Value());
           EXPECT_EQ(mf.lblChecksum->Caption(), "3BFF");
           EXPECT_EQ(Focused(), mf.VScroll1);
         }});
}

TEST_F(UiTest, DisabledControlsIgnoreClicks) {
  mf.ConfirmDevice(15);  // 16C71: no 3/4, no 1/2, no brown-out
  Drive({[&] {
    ClickOn(*mf.optCodeProtectThreeFourths, 0, 1);
    ClickOn(*mf.chkBOD, 0, 1);
    ClickOn(*mf.optINT, 0, 1);
  }});
  // The word is still the erased one that confirming the device put in, and OFF is still chosen,
  // so none of the three clicks got through.
  EXPECT_EQ(session.buffer.config, 0x3FFFu);
  EXPECT_TRUE(mf.optCodeProtectOff->Value());
}

}  // namespace
}  // namespace vornix::ui::testing
