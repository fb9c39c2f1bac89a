// The concrete controls. Create them through Form::Add<Kind>(...).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "base/result.h"
#include "base/runtime_error.h"
#include "forms/control.h"
#include "forms/form.h"
#include "forms/painter.h"

namespace vornix::forms {

enum class Align : std::uint8_t { Left, Centre, Right };

// Static text. Access letter: Alt+letter focuses the next control in tab
// order. Lines split at CR LF (or LF).
class Label : public Control {
 public:
  Label(Form& f, Control* parent, std::string name, Rect r);
  ControlKind Kind() const override { return ControlKind::Label; }
  Align Alignment() const { return align_; }
  void SetAlignment(Align a) { align_ = a; }
  void Draw(const Painter& p, bool focused) override;
  void AccessKeyAction() override;

 private:
  Align align_ = Align::Left;
};

// A push button: three rows or more draw a framed box, one row "< OK >".
// Focused: double frame (or "►OK◄"); default: bright frame (or "<«OK»>").
class CommandButton : public Control {
 public:
  CommandButton(Form& f, Control* parent, std::string name, Rect r);
  ControlKind Kind() const override { return ControlKind::CommandButton; }
  bool IsDefault() const { return GetForm().DefaultRole() == this; }
  void SetDefault(bool d);  // one per form: takes it from the button that had it
  bool IsCancel() const { return GetForm().CancelRole() == this; }
  void SetCancel(bool c);
  // Presses the button as the user would: runs onClick.
  void Press();

  bool CanTakeFocus() const override { return true; }
  void Draw(const Painter& p, bool focused) override;
  void HandleChar(int ascii) override;
  void HandleMouseDown(int button, int shift, int row, int col) override;
  void HandleMouseUp(int button, int shift, int row, int col, bool inside) override;
  void AccessKeyAction() override;
  bool TakesEnter() const override { return true; }
  void OnEnter() override { Press(); }
  bool SecondPressClicks() const override { return true; }

 private:
  bool down_ = false;
};

// "[X] caption". Value 0 unticked, 1 ticked, 2 greyed.
class CheckBox : public Control {
 public:
  CheckBox(Form& f, Control* parent, std::string name, Rect r);
  ControlKind Kind() const override { return ControlKind::CheckBox; }
  int Value() const { return value_; }
  void SetValue(int v) { value_ = v; }  // no click event
  // Toggles as the user would, then runs onClick.
  void Toggle();

  bool CanTakeFocus() const override { return true; }
  void Draw(const Painter& p, bool focused) override;
  void HandleChar(int ascii) override;
  void HandleMouseUp(int button, int shift, int row, int col, bool inside) override;
  void AccessKeyAction() override;
  std::optional<CursorState> Caret() const override { return CursorState{true, 0, 1}; }
  bool SecondPressClicks() const override { return true; }

 private:
  int value_ = 0;
};

// "(•) caption". Exactly one per container is chosen.
class OptionButton : public Control {
 public:
  OptionButton(Form& f, Control* parent, std::string name, Rect r);
  ControlKind Kind() const override { return ControlKind::OptionButton; }
  bool Value() const { return value_; }
  // Choosing one clears the others of the container; no click event.
  void SetValue(bool v);
  // Chooses it as the user would, then runs onClick.
  void Choose();

  bool CanTakeFocus() const override { return true; }
  void Draw(const Painter& p, bool focused) override;
  bool HandleKey(int keyCode, int shift) override;
  void HandleChar(int ascii) override;
  void HandleMouseUp(int button, int shift, int row, int col, bool inside) override;
  void AccessKeyAction() override;
  std::optional<CursorState> Caret() const override { return CursorState{true, 0, 1}; }

 private:
  // The option buttons of this one's container (this one among them).
  std::vector<OptionButton*> Group() const;
  bool value_ = false;
};

// A one-line entry field. Three rows or more draw a frame around it.
// Default colours 0 on 7.
class TextBox : public Control {
 public:
  TextBox(Form& f, Control* parent, std::string name, Rect r);
  ControlKind Kind() const override { return ControlKind::TextBox; }
  std::string Text() const;
  void SetText(std::string_view text);  // raises onChange when it differs
  int SelStart() const { return selStart_; }
  int SelLength() const { return selLength_; }
  void SetSelStart(int s);  // moves the caret, empties the selection
  void SetSelLength(int n);
  void SelectAll();
  std::string SelText() const;
  void SetSelText(std::string_view text);  // replaces the selection; raises onChange
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int n) { maxLength_ = n; }
  int CaretPos() const { return caret_; }

  std::function<void()> onChange;

  bool CanTakeFocus() const override { return true; }
  void Draw(const Painter& p, bool focused) override;
  bool HandleKey(int keyCode, int shift) override;
  void HandleChar(int ascii) override;
  void HandleMouseDown(int button, int shift, int row, int col) override;
  void HandleMouseUp(int, int, int, int, bool) override {}  // no click
  std::optional<CursorState> Caret() const override;

 private:
  Rect TextArea() const;
  void Replace(int from, int count, std::u32string_view with);
  void Changed();
  std::u32string text_;
  int selStart_ = 0, selLength_ = 0, caret_ = 0, scroll_ = 0, maxLength_ = 0;
};

// A list of lines with one highlighted (ListIndex, -1 for none). A frame is
// drawn when the height is three rows or more. Setting ListIndex raises
// onClick, as a user choice would.
class ListBox : public Control {
 public:
  ListBox(Form& f, Control* parent, std::string name, Rect r);
  ControlKind Kind() const override { return ControlKind::ListBox; }
  void AddItem(std::string item, int index = -1);
  void RemoveItem(int index);
  void Clear();
  int ListCount() const { return static_cast<int>(items_.size()); }
  std::string List(int i) const;
  int ListIndex() const { return listIndex_; }
  void SetListIndex(int i);
  int TopIndex() const { return top_; }

  bool CanTakeFocus() const override { return true; }
  void Draw(const Painter& p, bool focused) override;
  bool HandleKey(int keyCode, int shift) override;
  // Moves the lines shown, not the highlight.
  bool HandleWheel(int lines) override;
  void HandleMouseDown(int button, int shift, int row, int col) override;
  void HandleMouseMove(int button, int shift, int row, int col) override;
  void HandleMouseUp(int, int, int, int, bool) override {}  // the highlight clicks
  std::optional<CursorState> Caret() const override;
  void OnDoubleClick() override { Activate(); }

 protected:
  // Highlight moved by the user or code; default raises onClick.
  virtual void Highlighted();
  // Enter or a double click on the highlighted entry; whether the list acts
  // on it (the directory list moves into it; Enter then goes no further).
  virtual bool Activate() { return false; }
  void SetItems(std::vector<std::string> items, int index);  // no events
  Rect ListArea() const;
  void ScrollToIndex();
  std::vector<std::u32string> items_;
  int listIndex_ = -1;
  int top_ = 0;
};

// A container with an optional single-line frame and an optional caption in
// its top border. Its children use its inside coordinates.
class PictureBox : public Control {
 public:
  PictureBox(Form& f, Control* parent, std::string name, Rect r);
  ControlKind Kind() const override { return ControlKind::PictureBox; }
  BorderStyle Border() const { return border_; }
  void SetBorder(BorderStyle b) { border_ = b; }
  bool IsContainer() const override { return true; }
  Rect Inside() const override;
  bool CanTakeFocus() const override { return true; }
  void Draw(const Painter& p, bool focused) override;

 private:
  BorderStyle border_ = BorderStyle::Single;
};

// A vertical scroll bar: ▲ at the top, ▼ at the bottom, ░ trough, ■ thumb,
// in the scroll bar colour roles. Setting Value (clamped) raises onChange.
class VScrollBar : public Control {
 public:
  VScrollBar(Form& f, Control* parent, std::string name, Rect r);
  ControlKind Kind() const override { return ControlKind::VScrollBar; }
  int Min() const { return min_; }
  int Max() const { return max_; }
  int Value() const { return value_; }
  int SmallChange() const { return small_; }
  int LargeChange() const { return large_; }
  void SetMin(int v);
  void SetMax(int v);
  void SetValue(int v);
  void SetSmallChange(int v) { small_ = v; }
  void SetLargeChange(int v) { large_ = v; }
  int ThumbRow() const;  // row of the thumb within the control

  std::function<void()> onChange;

  bool CanTakeFocus() const override { return true; }
  void Draw(const Painter& p, bool focused) override;
  bool HandleKey(int keyCode, int shift) override;
  // A small change per line, as the arrows move it.
  bool HandleWheel(int lines) override;
  void HandleMouseDown(int button, int shift, int row, int col) override;
  void HandleMouseMove(int button, int shift, int row, int col) override;
  void HandleMouseUp(int button, int shift, int row, int col, bool inside) override;
  std::optional<CursorState> Caret() const override { return CursorState{true, ThumbRow(), 0}; }

 private:
  int Clamp(int v) const;
  int min_ = 0, max_ = 32767, value_ = 0, small_ = 1, large_ = 1;
  bool dragging_ = false;
};

// Ticks every Interval milliseconds of the backend clock while enabled and
// its form is loaded. Not drawn.
class Timer : public Control {
 public:
  Timer(Form& f, Control* parent, std::string name, Rect r);
  ControlKind Kind() const override { return ControlKind::Timer; }
  int Interval() const { return interval_; }
  void SetInterval(int ms);
  // Enabling restarts the count.
  void SetEnabled(bool e) override;
  void Draw(const Painter&, bool) override {}
  std::function<void()> onTimer;

  // --- used by the facility ---
  void Restart();
  bool OnScreen() const override { return false; }
  void OnFormLoad() override { Restart(); }
  std::optional<Backend::Clock::time_point> TickDue() const override;
  void Tick() override;

 private:
  int interval_ = 0;
  Backend::Clock::time_point due_{};
};

// The drive list: "/" and the mount points of removable media, as a
// one-row selector (Up/Down or a click change it) or a list when taller.
// Setting the drive raises onChange.
class DriveListBox : public ListBox {
 public:
  DriveListBox(Form& f, Control* parent, std::string name, Rect r);
  ControlKind Kind() const override { return ControlKind::DriveListBox; }
  std::string Drive() const;
  // Chooses the drive holding `path` (the longest mount point before it).
  void SetDrive(std::string_view path);
  void Rescan();
  std::function<void()> onChange;
  void Draw(const Painter& p, bool focused) override;
  bool HandleKey(int keyCode, int shift) override;
  void HandleMouseDown(int button, int shift, int row, int col) override;

 protected:
  void Highlighted() override;
};

// The directory and file lists read the file system through platform/files:
// names beginning with "." are hidden files and not offered, names sort
// case-blind, and a typed path finds its directories whatever their case.
// Setting a path that cannot be entered fails with the run-time error a file
// dialog shows: 76 "Path not found" where no such directory exists, else the
// error the system gives (70 "Permission denied", ...); the list then stays
// where it was and raises nothing.

// The directory list: the tree from the root to the current directory, then
// its subdirectories. Setting Path raises onChange; Enter or a double click
// on an entry moves into it (one that cannot be entered beeps).
class DirListBox : public ListBox {
 public:
  DirListBox(Form& f, Control* parent, std::string name, Rect r);
  ControlKind Kind() const override { return ControlKind::DirListBox; }
  std::string Path() const { return path_.string(); }
  // `path` may be relative to the current directory.
  Result<void, RunTimeError> SetPath(std::string_view path);
  // The full path of the highlighted entry (the current one when none).
  std::string HighlightedPath() const;
  std::string ListPath(int index) const;
  int CurrentIndex() const { return static_cast<int>(chainLength_) - 1; }
  std::function<void()> onChange;

 protected:
  void Highlighted() override;
  bool Activate() override;

 private:
  void Show(const std::vector<std::string>& subdirectories);
  std::filesystem::path path_;
  std::vector<std::filesystem::path> paths_;
  std::size_t chainLength_ = 0;
};

// The file list: the files of Path that match Pattern (platform/files'
// MatchesPattern: case-blind, "*" and "?", alternatives split by ";"; an
// empty pattern lists every file). Setting Path raises onPathChange when it
// moves (setting the same path lists the files again), Pattern
// onPatternChange; the highlight raises onClick.
class FileListBox : public ListBox {
 public:
  FileListBox(Form& f, Control* parent, std::string name, Rect r);
  ControlKind Kind() const override { return ControlKind::FileListBox; }
  std::string Path() const { return path_.string(); }
  // `path` may be relative to the current path.
  Result<void, RunTimeError> SetPath(std::string_view path);
  const std::string& Pattern() const { return pattern_; }
  void SetPattern(std::string_view pattern);
  // The highlighted file's name, empty when none.
  std::string FileName() const;
  void Rescan();
  std::function<void()> onPathChange, onPatternChange;

 private:
  std::filesystem::path path_;
  std::string pattern_ = "*.*";
};

}  // namespace vornix::forms
