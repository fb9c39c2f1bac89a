// A handler may clear or replace itself while it runs: the facility calls it
// through a copy, so that what it captured lives until it returns. Under the
// sanitizers a call without the copy reads freed memory here.
#include "forms/handler.h"

#include <string>
#include <vector>

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/menu_item.h"
#include "forms_fixture.h"

namespace vornix::forms::testing {
namespace {

using Log = std::vector<std::string>;

TEST(FireTest, AHandlerThatClearsItselfKeepsItsCapturesUntilItReturns) {
  std::function<void(int)> handler;
  std::string seen;
  handler = [&handler, &seen, text = std::string(64, 'x')](int n) {
    handler = nullptr;
    seen = text + std::to_string(n);
  };
  Fire(handler, 7);
  EXPECT_EQ(seen, std::string(64, 'x') + "7");
  EXPECT_FALSE(handler);
  Fire(handler, 8);  // cleared: nothing runs
  EXPECT_EQ(seen, std::string(64, 'x') + "7");
}

// Each way in: a button's click, a key down, a menu shortcut, the form's
// activation. Each handler replaces itself and then uses its captures.
class SelfReplacingHandlersTest : public FormsTest {
 protected:
  Form form{app, "FM", 2, 2, 12, 40};
  Log log;
  std::string Tagged(const char* what) { return std::string(what) + std::string(40, '.'); }
};

TEST_F(SelfReplacingHandlersTest, ClicksKeysMenusAndActivationEachRunOnceAndFinish) {
  auto& button = form.Add<CommandButton>("cmdGo", 1, 1, 3, 10);
  button.SetCaption("GO");
  auto& item = form.AddMenu("mnuFile", "&File").Add("mnuNew", "&New", 'N', kCtrl);
  button.onClick = [this, &button, tag = Tagged("click")] {
    button.onClick = [this] { log.push_back("second click"); };
    log.push_back(tag);
  };
  button.onKeyDown = [this, &button, tag = Tagged("key")](int& keyCode, int) {
    if (keyCode != key::F2) return;
    button.onKeyDown = nullptr;
    keyCode = 0;
    log.push_back(tag);
  };
  item.onClick = [this, &item, tag = Tagged("menu")] {
    item.onClick = nullptr;
    log.push_back(tag);
  };
  form.onActivate = [this, tag = Tagged("activate")] {
    form.onActivate = nullptr;
    log.push_back(tag);
  };
  hb.PressKey(' ');  // the focused button
  hb.PressKey(key::F2);
  hb.PressKey(key::F2);
  hb.PressKey('N', kCtrl);
  hb.PressKey('N', kCtrl);
  hb.PressKey(' ');
  AtIdle([this] { form.Unload(); });
  form.ShowModal();
  EXPECT_EQ(log, (Log{Tagged("activate"), Tagged("click"), Tagged("key"), Tagged("menu"), "second click"}));
}

}  // namespace
}  // namespace vornix::forms::testing
