// The menu bar of a form and its drop-down menus: where the titles sit, how
// bar and menu are drawn, the keys and clicks that open them, and the loop
// that runs while a menu is open. Inside the facility: the application owns
// one MenuBar and hands it the keys and clicks of the event loop.
#pragma once

#include <vector>

#include "forms/application.h"
#include "forms/form.h"
#include "forms/menu_item.h"

namespace vornix::forms {

// A visible title of a form's menu bar: its caption with a blank either side.
struct MenuTitleSpan {
  int index = 0;  // into Form::Menus()
  int col = 0;    // first screen column
  int width = 0;
};

// The visible titles from left to right, where they sit on the screen.
std::vector<MenuTitleSpan> MenuTitleSpans(const Form& form);
// The visible title under screen column `col` of the bar's row, or -1.
int MenuTitleAt(const Form& form, int col);

// The item that runs for a shortcut key: visible and enabled under a visible,
// enabled title; nullptr when none is bound to it.
MenuItem* FindMenuShortcut(const Form& form, int keyCode, int shift);

class MenuBar {
 public:
  explicit MenuBar(Application& app) : app_(&app) {}

  // What the event loop hands on; each returns whether the menu bar took it.
  bool RunShortcut(Form& form, int keyCode, int shift);
  bool OpenByAccessKey(Form& form, char32_t letter);  // letter in upper case
  bool OpenFirst(Form& form);                         // F10
  bool Press(Form& form, const InputEvent& ev);       // a press on the bar's row

  // Opens the title and runs the menu until it closes, then the chosen
  // item's onClick.
  void Run(Form& form, int titleIndex);

  void DrawBar(ScreenGrid& grid, const Form& form) const;
  void DrawOpenMenu(ScreenGrid& grid) const;
  bool IsOpen() const { return form_ != nullptr; }
  // The form is going away.
  void Forget(const Form* form);

 private:
  void Close();

  Application* app_;
  // The menu drawn open.
  Form* form_ = nullptr;
  int title_ = -1, item_ = -1;
};

}  // namespace vornix::forms
