// The base of every control: place, colours, caption, focus, events, and the
// hooks through which the facility draws it and hands it input.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "forms/backend.h"
#include "forms/caption.h"
#include "forms/handler.h"
#include "forms/painter.h"

namespace vornix::forms {

class Application;
class Form;

enum class ControlKind : std::uint8_t {
  Label,
  CommandButton,
  CheckBox,
  OptionButton,
  TextBox,
  ListBox,
  PictureBox,
  VScrollBar,
  Timer,
  DriveListBox,
  DirListBox,
  FileListBox,
};

// The common part of every control.
class Control {
 public:
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // What the control is, for the program; the facility asks the hooks at
  // the end of this class instead, so that each control carries its own
  // behaviour.
  virtual ControlKind Kind() const = 0;
  const std::string& Name() const { return name_; }
  int Index() const { return index_; }  // -1 unless part of a control array
  void SetIndex(int index) { index_ = index; }
  Form& GetForm() const { return *form_; }
  Application& App() const;
  Control* Parent() const { return parent_; }
  const std::vector<Control*>& Children() const { return children_; }

  int Top() const { return rect_.row; }
  int Left() const { return rect_.col; }
  int Height() const { return rect_.height; }
  int Width() const { return rect_.width; }
  void Move(int row, int col, int height, int width);
  void SetTop(int row) { rect_.row = row; }
  void SetLeft(int col) { rect_.col = col; }
  void SetHeight(int h) { rect_.height = h; }
  void SetWidth(int w) { rect_.width = w; }

  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool e);
  // Visible and enabled, together with every container and the form.
  bool EffectivelyVisible() const;
  bool EffectivelyEnabled() const;

  // Colours: 0..15; a control that was never given one uses its container's.
  int ForeColor() const;
  int BackColor() const;
  void SetForeColor(int c) { fg_ = c; }
  void SetBackColor(int c) { bg_ = c; }
  void SetColours(int fg, int bg) {
    fg_ = fg;
    bg_ = bg;
  }

  // Tab order: by TabIndex (by default the order of creation in the form),
  // ties by creation order. Tab skips controls whose TabStop is off.
  int TabIndex() const { return tabIndex_; }
  void SetTabIndex(int i) { tabIndex_ = i; }
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool t) { tabStop_ = t; }

  // Caption (labels, buttons, check boxes, option buttons, picture box title).
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  const AccessCaption& ParsedCaption() const { return parsed_; }

  // Free text for the application (the classic Tag property).
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }

  // Focus.
  virtual bool CanTakeFocus() const { return false; }
  bool Focusable() const;  // can take focus, visible and enabled right now
  void SetFocus();
  bool HasFocus() const;

  // Redraws the screen now (for changes during a long operation).
  void Refresh();

  // Events.
  std::function<void()> onClick, onDblClick, onGotFocus, onLostFocus;
  std::function<void(int& keyCode, int shift)> onKeyDown;
  std::function<void(int& ascii)> onKeyPress;
  std::function<void(int button, int shift, int col, int row)> onMouseDown, onMouseMove, onMouseUp;
  // The mouse wheel over the control, `lines` lines down (negative: up).
  // Without a handler, a list or scroll bar scrolls itself, and any other
  // control passes the wheel to its container.
  std::function<void(int lines)> onWheel;

  // --- used by the facility ---
  Rect ScreenRect() const;      // outer rectangle on the screen
  virtual Rect Inside() const;  // children's area relative to the control
  virtual bool IsContainer() const { return false; }
  virtual void Draw(const Painter& p, bool focused) = 0;
  virtual bool HandleKey(int keyCode, int shift);            // true when the key was used
  virtual bool HandleWheel(int /*lines*/) { return false; }  // true when it scrolled
  virtual void HandleChar(int ascii);
  virtual void HandleMouseDown(int button, int shift, int row, int col);
  virtual void HandleMouseMove(int button, int shift, int row, int col);
  // The release of the press that began on this control; `inside`: of the
  // left button, over the control. The default raises onClick then (labels,
  // picture boxes); buttons raise it themselves, lists when the highlight
  // moves, text boxes and scroll bars not at all.
  virtual void HandleMouseUp(int button, int shift, int row, int col, bool inside);
  virtual void AccessKeyAction();
  virtual std::optional<CursorState> Caret() const { return std::nullopt; }  // local coordinates
  // Drawn, hit by the mouse and reached by access letters (a timer is not).
  virtual bool OnScreen() const { return true; }
  // Whether Enter acts on this control while it has the focus (a command
  // button presses itself) instead of on the default button; OnEnter acts.
  virtual bool TakesEnter() const { return false; }
  virtual void OnEnter() {}
  // Whether a quick second press is another click (buttons, check boxes)
  // rather than a double click.
  virtual bool SecondPressClicks() const { return false; }
  // After onDblClick (a directory list moves into the entry).
  virtual void OnDoubleClick() {}
  // As the form loads (a timer starts counting).
  virtual void OnFormLoad() {}
  // When the control next wants Tick (a running timer), none otherwise.
  virtual std::optional<Backend::Clock::time_point> TickDue() const { return std::nullopt; }
  virtual void Tick() {}
  int Order() const { return order_; }
  void AddChild(Control* c) { children_.push_back(c); }

 protected:
  Control(Form& form, Control* parent, std::string name, Rect rect);
  int TextFg() const;  // the foreground, or the disabled-text role

 private:
  friend class Form;
  Form* form_;
  Control* parent_;
  std::string name_;
  int index_ = -1;
  Rect rect_;
  bool visible_ = true;
  bool enabled_ = true;
  int fg_ = -1, bg_ = -1;
  int tabIndex_ = 0;
  bool tabStop_ = true;
  int order_ = 0;
  std::string caption_;
  AccessCaption parsed_;
  std::string tag_;
  std::vector<Control*> children_;
};

}  // namespace vornix::forms
