// The text-mode forms facility: forms of named controls with properties and
// events, shown modally on an 80x25 screen of DOS colours.
//
// Read this first
// ---------------
// * `Application` owns the screen, the colour roles, the insert state, the
//   stack of shown forms and the event loop. One per program; it talks to a
//   `Backend` (terminal or headless, see backend.h / headless_backend.h).
// * A `Form` is created by application code (usually as a member of a struct
//   for the form's unit, created afresh for each showing so that unloading
//   discards the controls' values). Its controls are created with
//   `form.Add<Kind>(name, row, col, height, width, parent)`, are owned by the
//   form and live as long as it does; the returned reference stays valid.
//   Coordinates are cells relative to the parent's inside (the form's inside:
//   one cell in from a border, below the menu bar).
// * Events are std::function members (onClick, onChange, onGotFocus, ...).
//   A handler may change anything, show another form modally, or unload any
//   form: unloading only marks the form; its modal loop returns once the
//   handler has returned. Do not destroy a Form object inside its own
//   handlers or while its ShowModal is running; unload it instead.
// * Properties are getters/setters. Setting a text box's text, a scroll bar's
//   value, a list's index or a file/directory list's path in code raises the
//   change (click, path change) event as a user change would. Setting a check
//   box's or option button's value in code does NOT run its click handler.
// * Names, one rule for the whole facility:
//   - A property is a getter named for it, without "Get", and a setter "Set"
//     and the same name: Visible() / SetVisible(v), ListIndex() /
//     SetListIndex(i), Tag() / SetTag(s). The classic properties keep their
//     classic names (ForeColor, ListIndex, SelStart); a setter of several at
//     once names them together (SetColours(fg, bg), SetShortcut(key, shift)).
//   - A yes/no property reads as an adjective: Visible(), Enabled(),
//     Checked(), Loaded(). Where its name is a noun or would read as a
//     command it takes "Is" (IsDefault(), IsCancel(), IsSeparator()), and
//     "Has" for something held (HasFocus(), HasMenuBar()).
//   - "Get" only where the plain name is a type's: GetForm(), GetBackend().
//   - Controls, forms and menu items have no public data but their events:
//     std::function members named "on" and the event (onClick, onChange).
//     Plain values (Rect, Cell, CursorState, InputEvent, ColourRoles,
//     AccessCaption, a backend's Options) are structs of public fields, and
//     ScreenGrid's cells are reached as std::array's are, with at().
//   - What the facility asks a control is a statement about it
//     (CanTakeFocus(), TakesEnter(), OnScreen()); what it tells a control is
//     "On" and the occasion (OnEnter(), OnFormLoad()) or "Handle" and the
//     input (HandleKey(), HandleMouseDown()).
// * Everything is drawn afresh before the loop waits for input, so property
//   changes show by themselves; `Application::Refresh()` shows them at once
//   while a long operation runs.
//
// Example: a name prompt with OK and Cancel.
//
//   struct NamePrompt {
//     explicit NamePrompt(Application& app) : form(app, "NP", 6, 17, 10, 46) {
//       form.SetCaption(" Name ");
//       form.SetColours(7, 1);
//       auto& lbl = form.Add<Label>("Label1", 1, 2, 1, 6);
//       lbl.SetCaption("&Name:");
//       text = &form.Add<TextBox>("Text1", 0, 9, 3, 30);
//       text->SetText("*.HEX");
//       text->onGotFocus = [this] { text->SelectAll(); };
//       text->onKeyPress = [](int& ch) { if (ch == ' ') ch = 0; };
//       auto& ok = form.Add<CommandButton>("cmdOK", 4, 9, 3, 10);
//       ok.SetCaption("OK"); ok.SetDefault(true);
//       ok.onClick = [this] { accepted = true; form.Unload(); };
//       auto& cancel = form.Add<CommandButton>("cmdCancel", 4, 22, 3, 10);
//       cancel.SetCaption("CANCEL"); cancel.SetCancel(true);
//       cancel.onClick = [this] { form.Unload(); };
//     }
//     Form form;
//     TextBox* text = nullptr;
//     bool accepted = false;
//   };
//   NamePrompt np(app);
//   np.form.ShowModal();            // returns when the form unloads or hides
//   if (np.accepted) use(np.text->Text());
//
// (tests/forms/example_test.cc runs this example.)
//
// Menus: `form.AddMenu("mnuFile", "&File")` adds a title to the form's menu
// bar (drawn on the inside's first row; a form without a border then has
// its controls from screen row 1); `title.Add("mnuNew", "&New", 'N', kCtrl)`
// adds an item with its shortcut, `AddSeparator`, `SetChecked`,
// `SetEnabled`, `SetVisible`; menu control arrays are ControlArray<MenuItem>.
// Controls and menu items are found by name, case-blind: form.Find("LBLID").
//
// In tests (forms/headless_backend.h):
//   HeadlessBackend hb; Application app(hb);
//   hb.TypeText("test"); hb.PressKey(key::Enter);     // queued input
//   hb.WhenIdle([&] { EXPECT_EQ(ScreenLine(hb.Grid(), 3), ...); hb.PressKey(key::Escape); });
//   form.ShowModal();  // throws HeadlessInputExhausted if input runs out
//
// Key routing (one key-down event from the backend, on the top form):
//   1. The focused control's onKeyDown(keyCode, shift). Setting keyCode to 0
//      swallows the key: nothing below happens. (Forwarding controls see
//      Alt+X, Alt+F5 here.)
//   2. Menu shortcuts of the form's menu bar (visible, enabled items, the
//      menu visible and enabled): the item's onClick.
//   3. Alt+letter: a visible, enabled menu title with that access letter opens
//      its menu; otherwise a visible, enabled control with that access letter
//      acts (button: click; check box: toggle + click; option: choose + click;
//      label: focus the next control in tab order; others: focus).
//   4. Form keys: Tab / Shift+Tab move the focus in tab order; Enter presses
//      the focused command button, else the default button; Esc presses the
//      cancel button; Insert toggles the insert state; F10 (when no menu
//      shortcut took it) opens the menu bar.
//   5. The focused control's own keys (arrows, PgUp/PgDn, Home/End, Delete;
//      Enter on a directory list moves into the highlighted entry).
//   6. When the key types a character (ch != 0, Alt not held): the focused
//      control's onKeyPress(ascii), which may set it to 0 (cancel) or change
//      it; then the control takes the character (a text box inserts it,
//      8 and 127 delete backwards; Space presses a button, toggles a check
//      box, chooses an option button).
//   A handler that handles a key should set keyCode to 0; one that moves the
//   focus without that passes the rest of the routing to the new control.
// Mouse: a press focuses the control under it (when it can take the focus),
// then onMouseDown(button, shift, col, row) with the cell within the control;
// motion with a button held goes to the pressed control as onMouseMove; the
// release over the same control gives onClick; a second press within half a
// second on the same cell gives onDblClick instead (buttons and check boxes
// take it as a second click). Lists raise onClick when the
// highlight moves (mouse, arrows, or ListIndex set in code).
// Focus: lost focus on the old control fires before got focus on the new.
// Showing a form gives the focus (and onGotFocus) to the control SetFocus
// chose during load, else the first tab stop; then onActivate runs.
// SetFocus on a form that is not the top one only records the choice.
// A picture box can take the focus (it gets onGotFocus; the application's
// focus rules then move it on). Hidden or disabled controls and controls in
// hidden or disabled containers are skipped by Tab and lose the focus.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/backend.h"

namespace vornix::forms {

class Application;
class Form;
class Control;
class MenuItem;
class MenuBar;
class CommandButton;
class OptionButton;

enum class Align : std::uint8_t { Left, Centre, Right };
enum class BorderStyle : std::uint8_t { None, Single, Double };

struct Rect {
  int row = 0, col = 0, height = 0, width = 0;
  bool Contains(int r, int c) const { return r >= row && r < row + height && c >= col && c < col + width; }
  Rect Intersect(const Rect& o) const;
};

// UTF-8 <-> UTF-32; invalid bytes become U+FFFD.
std::u32string Utf32(std::string_view utf8);
std::string Utf8(std::u32string_view text);

// A caption with its access letter: "&" marks the next character, "&&" shows
// one "&".
struct AccessCaption {
  std::u32string text;    // as shown
  int accessPos = -1;     // index into text of the access letter, -1 for none
  char32_t accessKey = 0; // the letter in upper case
};
AccessCaption ParseCaption(std::string_view caption);

// Draws into the screen grid in local coordinates, clipped.
class Painter {
 public:
  Painter(ScreenGrid& grid, int originRow, int originCol, Rect clip);
  void Put(int row, int col, char32_t ch, int fg, int bg) const;
  void Text(int row, int col, std::u32string_view text, int fg, int bg) const;
  // A caption with its access letter in `accessFg`; returns the columns used.
  int Caption(int row, int col, const AccessCaption& c, int fg, int bg, int accessFg) const;
  void Fill(int row, int col, int height, int width, char32_t ch, int fg, int bg) const;
  void Frame(int row, int col, int height, int width, BorderStyle style, int fg, int bg) const;
  // Marks cells already drawn as highlighted (Cell::highlight); drawing a
  // cell again clears its mark.
  void Highlight(int row, int col, int height, int width) const;
  Painter Sub(int row, int col, int height, int width) const;
  int OriginRow() const { return originRow_; }
  int OriginCol() const { return originCol_; }

 private:
  ScreenGrid* grid_;
  int originRow_, originCol_;
  Rect clip_;  // screen coordinates
};

// The colour roles of the screen: what is drawn next uses them.
struct ColourRoles {
  int titleBarText = 15;
  int titleBarBackground = 5;
  int activeTitleBarText = 1;
  int scrollBarForeground = 1;
  int scrollBarBackground = 3;
  int selectedMenuItemText = 0;
  int selectedMenuItemBackground = 2;
  int accessKey = 4;
  int commandButtonText = 0;
  int desktopText = 7;
  int desktopBackground = 1;
  char32_t desktopFill = U'░';
  int menuText = 0;         // menu bar and drop-downs
  int menuBackground = 7;
  int disabledText = 8;
};

enum class ControlKind : std::uint8_t {
  Label, CommandButton, CheckBox, OptionButton, TextBox, ListBox, PictureBox,
  VScrollBar, Timer, DriveListBox, DirListBox, FileListBox,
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
  void SetColours(int fg, int bg) { fg_ = fg; bg_ = bg; }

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
  Rect ScreenRect() const;          // outer rectangle on the screen
  virtual Rect Inside() const;      // children's area relative to the control
  virtual bool IsContainer() const { return false; }
  virtual void Draw(const Painter& p, bool focused) = 0;
  virtual bool HandleKey(int keyCode, int shift);  // true when the key was used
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
  // Calls a handler through a copy, so that the handler may replace itself.
  template <class F, class... A>
  static void Fire(const F& handler, A&&... args) {
    if (handler) {
      F copy = handler;
      copy(std::forward<A>(args)...);
    }
  }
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

// A menu title or item. A caption of "-" makes a separator. Text after a TAB
// in the caption is shown right-aligned; otherwise the shortcut's own text.
class MenuItem {
 public:
  MenuItem(Form& form, MenuItem* parent, std::string name, std::string caption);
  const std::string& Name() const { return name_; }
  int Index() const { return index_; }
  void SetIndex(int i) { index_ = i; }
  MenuItem* Parent() const { return parent_; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  const AccessCaption& ParsedCaption() const { return parsed_; }
  std::u32string ShortcutText() const;
  bool IsSeparator() const { return caption_ == "-"; }
  bool Checked() const { return checked_; }
  void SetChecked(bool c) { checked_ = c; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool e) { enabled_ = e; }
  bool Visible() const { return visible_; }
  void SetVisible(bool v) { visible_ = v; }
  int ShortcutKey() const { return shortcutKey_; }
  int ShortcutShift() const { return shortcutShift_; }
  void SetShortcut(int keyCode, int shift = 0) { shortcutKey_ = keyCode; shortcutShift_ = shift; }

  // Adds an item to this menu.
  MenuItem& Add(std::string name, std::string caption, int shortcutKey = 0, int shortcutShift = 0);
  MenuItem& AddSeparator(std::string name);
  const std::vector<std::unique_ptr<MenuItem>>& Items() const { return items_; }

  std::function<void()> onClick;

 private:
  Form* form_;
  MenuItem* parent_;
  std::string name_;
  int index_ = -1;
  std::string caption_;
  AccessCaption parsed_;
  bool checked_ = false, enabled_ = true, visible_ = true;
  int shortcutKey_ = 0, shortcutShift_ = 0;
  std::vector<std::unique_ptr<MenuItem>> items_;
};

// Text of a shortcut key: "F3", "Ctrl+N", "Alt+F5".
std::u32string ShortcutName(int keyCode, int shift);

// An indexed group of controls of one kind (optDeviceArray(i)). The handlers
// set through it receive the element's index.
template <class T>
class ControlArray {
 public:
  T& operator()(int i) const { return *items_.at(static_cast<std::size_t>(i)); }
  T& operator[](int i) const { return *items_.at(static_cast<std::size_t>(i)); }
  int Count() const { return static_cast<int>(items_.size()); }
  void Append(T& item) {
    item.SetIndex(Count());
    items_.push_back(&item);
  }
  void OnClick(std::function<void(int)> handler) {
    for (T* item : items_) item->onClick = [handler, i = item->Index()] { handler(i); };
  }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<T*> items_;
};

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
  void SetColours(int fg, int bg) { fg_ = fg; bg_ = bg; }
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
  void SetFocusTo(Control* c);          // with lost/got focus events when active
  void FocusNext(bool backwards);       // Tab / Shift+Tab
  std::vector<Control*> TabOrder() const;  // all controls that can take focus, in order
  Control* NextInTabOrder(const Control* from, bool backwards, bool onlyTabStops) const;
  void EnsureFocus();                   // moves the focus off a control that cannot keep it
  void Draw(ScreenGrid& grid, bool active);
  // Draws `c` and what it holds in place, as Draw would.
  void DrawOne(ScreenGrid& grid, Control& c);
  Control* HitTest(int row, int col) const;  // screen coordinates
  void ClearFocusIf(Control* c) { if (focused_ == c) focused_ = nullptr; }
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

// Thrown by the event loop once the program has been asked to end
// (base/end_request.h: a termination signal, or the person leaving from a
// screen too small for the window). It unwinds every modal loop and every
// handler to whoever runs the program's exit steps; nothing in between
// catches it, since nothing could go on. Not a std::exception, so that no
// error trap takes it for a failure.
struct EndOfProgram {
  int reason = 0;  // EndRequested()'s value
};

enum class MsgButtons : std::uint8_t { Ok, OkCancel };
enum class MsgResult : std::uint8_t { Ok, Cancel };

// One per program; it must outlive every Form made on it.
class Application {
 public:
  explicit Application(Backend& backend);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  Backend& GetBackend() const { return *backend_; }
  ColourRoles& Colours() { return colours_; }
  const ColourRoles& Colours() const { return colours_; }

  // The keyboard's insert/overtype state that text boxes read (Insert toggles).
  bool InsertMode() const { return insertMode_; }
  void SetInsertMode(bool on) { insertMode_ = on; }
  bool LeftButtonDown() const { return backend_->LeftButtonDown(); }

  // Silent once the program is ending: an operation cut short by the end
  // request reports a failure that nobody will see.
  void Beep();
  void Tone(int frequencyHz, double ticks);
  // Waits up to `duration`; a key ends it early (and is consumed). Returns
  // whether a key ended it.
  bool Pause(std::chrono::milliseconds duration = std::chrono::milliseconds(1000));

  // A centred modal box: lines split at CR LF, title in the top border.
  // The beep, where wanted, is the caller's (Beep() first).
  MsgResult MessageBox(std::string_view text, MsgButtons buttons = MsgButtons::Ok, std::string_view title = "");

  // Draws every shown form and presents the screen now.
  void Refresh();
  // Draws `f` over what the screen holds and presents it: for a form of
  // which nothing else has changed since the last Refresh drew it there
  // (it need not be shown), this is what a Refresh would draw.
  void PaintOver(Form& f);
  // Draws `c` in place and presents it, for a control of the top form that
  // nothing covers, of which nothing else has changed since the last
  // Refresh; anywhere else a Refresh.
  void PaintOver(Control& c);
  // Draws the menu bar row of `f` again and presents it, for the top form
  // when something drawn over the row alone has gone; anywhere else a
  // Refresh.
  void PaintMenuBar(Form& f);
  // Hands the terminal back (for the shell: set the desktop roles first,
  // they are drawn by this last Refresh) and takes it again, redrawn.
  void Suspend();
  void Resume();
  const ScreenGrid& Grid() const { return grid_; }
  Form* ActiveForm() const;  // the top shown form

  // Runs the event loop until `done` returns true (used by ShowModal).
  void RunUntil(const std::function<bool()>& done, const std::string& waitingFor);

  // --- used by the facility ---
  void Register(Form* f);
  void Unregister(Form* f);
  void PushShown(Form* f);
  void RemoveShown(Form* f);
  Backend::Clock::time_point Now() const { return backend_->Now(); }

 private:
  std::optional<InputEvent> NextEvent(const std::string& waitingFor);
  // Throws EndOfProgram when the program has been asked to end.
  static void CheckEndRequest();
  void FireDueTimers();
  std::optional<std::chrono::milliseconds> TimeToNextTimer();
  void Dispatch(const InputEvent& ev);
  void DispatchKey(Form& form, const InputEvent& ev);
  void DispatchMouse(Form& form, const InputEvent& ev);
  void DispatchWheel(Form& form, const InputEvent& ev);
  bool AccessKey(Form& form, char32_t letter);
  void Draw();
  friend class MenuBar;  // its loop waits for events as the modal loop does

  Backend* backend_;
  ColourRoles colours_;
  bool insertMode_ = true;
  ScreenGrid grid_;
  CursorState cursor_;
  std::vector<Form*> forms_;  // every live form (for timers)
  std::vector<Form*> shown_;  // bottom to top
  const Form* drawnOnTop_ = nullptr;  // the active form of the last Draw
  // Mouse state.
  Control* pressed_ = nullptr;
  std::weak_ptr<int> pressedAlive_;
  int pressedButton_ = 0;
  Backend::Clock::time_point lastDownTime_{};
  int lastDownRow_ = -1, lastDownCol_ = -1;
  Control* lastDownControl_ = nullptr;
  bool dblClickPending_ = false;
  std::unique_ptr<MenuBar> menuBar_;
};

}  // namespace vornix::forms

#include "forms/controls.h"
