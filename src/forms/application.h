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
//
// Where things are: Application, ColourRoles, EndOfProgram (this header);
// Form (form.h); Control (control.h) and the concrete controls (controls.h);
// MenuItem (menu_item.h); ControlArray (control_array.h); Painter and Rect
// (painter.h); captions and their access letters (caption.h); the backends
// (backend.h, terminal_backend.h, headless_backend.h).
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

class Control;
class Form;
class MenuBar;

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
  int menuText = 0;  // menu bar and drop-downs
  int menuBackground = 7;
  int disabledText = 8;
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
  std::vector<Form*> forms_;          // every live form (for timers)
  std::vector<Form*> shown_;          // bottom to top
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
