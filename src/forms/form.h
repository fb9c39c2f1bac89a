// A form: its controls, its menu bar, its load/show/unload lifecycle and focus.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/backend.h"
#include "forms/control.h"
#include "forms/menu_item.h"
#include "forms/painter.h"

namespace vornix::forms {

class Application;
class CommandButton;
class OptionButton;

class Form {
 public:
  // top, left, height, width: the outer rectangle on the screen.
  Form(Application& app, std::string name, int top, int left, int height, int width);
  ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  Application& App() const { return *app_; }
  const std::string& Name() const { return name_; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string c) { caption_ = std::move(c); }
  BorderStyle Border() const { return border_; }
  void SetBorder(BorderStyle b) { border_ = b; }
  int ForeColor() const { return fg_; }
  int BackColor() const { return bg_; }
  void SetColours(int fg, int bg) {
    fg_ = fg;
    bg_ = bg;
  }
  void SetForeColor(int c) { fg_ = c; }
  void SetBackColor(int c) { bg_ = c; }
  Rect Bounds() const { return rect_; }
  void Move(int top, int left, int height, int width) { rect_ = {top, left, height, width}; }
  // The inside on the screen: within the border, below the menu bar.
  Rect InsideScreen() const;

  // Controls, owned by the form.
  template <class T>
  T& Add(std::string name, int row, int col, int height, int width, Control* parent = nullptr) {
    auto owned = std::unique_ptr<T>(new T(*this, parent, std::move(name), Rect{row, col, height, width}));
    T& ref = *owned;
    Adopt(std::move(owned));
    return ref;
  }
  // By name, case-blind ("LBLID"); nullptr when there is none.
  Control* Find(std::string_view name) const;
  const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }

  // The menu bar (created on first use; it takes the inside's first row).
  MenuItem& AddMenu(std::string name, std::string caption);
  const std::vector<std::unique_ptr<MenuItem>>& Menus() const { return menus_; }
  bool HasMenuBar() const { return !menus_.empty(); }
  MenuItem* FindMenu(std::string_view name) const;

  // Lifecycle. Load runs onLoad once until Unload. Show puts the form on top
  // of the screen; ShowModal shows it and runs a nested event loop until the
  // form unloads or hides. Unload hides, runs onUnload and forgets the load.
  // An exception that leaves a handler leaves ShowModal too, and the form is
  // hidden on the way out (still loaded: the error trap unloads it).
  void Load();
  void Show();
  void ShowModal();
  void Hide();
  void Unload();
  bool Loaded() const { return loaded_; }
  bool Shown() const { return shown_; }

  Control* ActiveControl() const { return focused_; }
  // The default and the cancel button, when they can take the focus now.
  CommandButton* DefaultButton() const;
  CommandButton* CancelButton() const;
  void Refresh();

  std::function<void()> onLoad, onUnload, onActivate;

  // --- used by the facility ---
  std::weak_ptr<int> AliveToken() const { return alive_; }
  void SetFocusTo(Control* c);             // with lost/got focus events when active
  void FocusNext(bool backwards);          // Tab / Shift+Tab
  std::vector<Control*> TabOrder() const;  // all controls that can take focus, in order
  Control* NextInTabOrder(const Control* from, bool backwards, bool onlyTabStops) const;
  void EnsureFocus();  // moves the focus off a control that cannot keep it
  void Draw(ScreenGrid& grid, bool active);
  // Draws `c` and what it holds in place, as Draw would.
  void DrawOne(ScreenGrid& grid, Control& c);
  Control* HitTest(int row, int col) const;  // screen coordinates
  void ClearFocusIf(Control* c) {
    if (focused_ == c) focused_ = nullptr;
  }
  int NextOrder() { return nextOrder_++; }
  void SetFocusedQuietly(Control* c) { focused_ = c; }
  // One default and one cancel button per form (nullptr: none).
  CommandButton* DefaultRole() const { return default_; }
  CommandButton* CancelRole() const { return cancel_; }
  void SetDefaultRole(CommandButton* b) { default_ = b; }
  void SetCancelRole(CommandButton* b) { cancel_ = b; }
  // Every option button of the form, in order of creation (a group is those
  // of one container).
  const std::vector<OptionButton*>& OptionButtons() const { return options_; }
  void JoinOptions(OptionButton* o) { options_.push_back(o); }

 private:
  void Adopt(std::unique_ptr<Control> c);
  void DrawControl(const Painter& parentPainter, Control& c);

  Application* app_;
  std::string name_;
  Rect rect_;
  std::string caption_;
  BorderStyle border_ = BorderStyle::Double;
  int fg_ = 7, bg_ = 0;
  bool loaded_ = false, shown_ = false;
  Control* focused_ = nullptr;
  std::vector<std::unique_ptr<Control>> controls_;
  std::vector<Control*> topLevel_;
  std::vector<std::unique_ptr<MenuItem>> menus_;
  CommandButton* default_ = nullptr;
  CommandButton* cancel_ = nullptr;
  std::vector<OptionButton*> options_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  int nextOrder_ = 0;
};

}  // namespace vornix::forms
