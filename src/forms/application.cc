// The event loop: drawing, timers, key routing, mouse. Menus are menu_bar.cc's,
// the message box message_box.cc's.
#include "forms/application.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/ascii.h"
#include "base/end_request.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/handler.h"
#include "forms/menu_bar.h"
#include "forms/painter.h"

namespace vornix::forms {

using std::chrono::milliseconds;

namespace {
constexpr milliseconds kDoubleClickTime{500};

// Guards a control across a handler call: the control dies with its form.
struct Guard {
  std::weak_ptr<int> alive;
  explicit Guard(const Control& c) : alive(c.GetForm().AliveToken()) {}
  explicit Guard(const Form& f) : alive(f.AliveToken()) {}
  bool Dead() const { return alive.expired(); }
};

}  // namespace

Application::Application(Backend& backend) : backend_(&backend), menuBar_(std::make_unique<MenuBar>(*this)) {}

Application::~Application() = default;

void Application::Register(Form* f) { forms_.push_back(f); }

void Application::Unregister(Form* f) {
  if (drawnOnTop_ == f) drawnOnTop_ = nullptr;
  forms_.erase(std::remove(forms_.begin(), forms_.end(), f), forms_.end());
  menuBar_->Forget(f);
  if (pressed_ && &pressed_->GetForm() == f) pressed_ = nullptr;
  if (lastDownControl_ && &lastDownControl_->GetForm() == f) lastDownControl_ = nullptr;
}

void Application::PushShown(Form* f) {
  RemoveShown(f);
  shown_.push_back(f);
}

void Application::RemoveShown(Form* f) { shown_.erase(std::remove(shown_.begin(), shown_.end(), f), shown_.end()); }

Form* Application::ActiveForm() const { return shown_.empty() ? nullptr : shown_.back(); }

void Application::Draw() {
  Painter desk(grid_, 0, 0, Rect{0, 0, kScreenRows, kScreenCols});
  desk.Fill(0, 0, kScreenRows, kScreenCols, colours_.desktopFill, colours_.desktopText, colours_.desktopBackground);
  cursor_ = CursorState{};
  Form* active = ActiveForm();
  drawnOnTop_ = active;
  for (Form* f : shown_) {
    f->Draw(grid_, f == active);
    if (f->HasMenuBar()) menuBar_->DrawBar(grid_, *f);
  }
  if (active) {
    const auto keep = [&](const Rect& r) {
      if (r.height <= 0) return;
      const bool none = cursor_.keepBottom < cursor_.keepTop;
      cursor_.keepTop = none ? r.row : std::min(cursor_.keepTop, r.row);
      cursor_.keepBottom = none ? r.row + r.height - 1 : std::max(cursor_.keepBottom, r.row + r.height - 1);
    };
    // A form over the window; the window itself may lose its last line.
    if (active != shown_.front()) keep(active->Bounds());
    Control* c = active->ActiveControl();
    if (c && c->Focusable() && !menuBar_->IsOpen()) keep(c->ScreenRect());
    if (c && c->Focusable() && !menuBar_->IsOpen()) {
      if (auto caret = c->Caret(); caret && caret->visible) {
        Rect r = c->ScreenRect();
        int row = r.row + caret->row, col = r.col + caret->col;
        if (row >= 0 && row < kScreenRows && col >= 0 && col < kScreenCols) {
          cursor_.visible = true;
          cursor_.row = row;
          cursor_.col = col;
        }
      }
    }
  }
  menuBar_->DrawOpenMenu(grid_);
}

void Application::Refresh() {
  Draw();
  backend_->Present(grid_, cursor_);
}

void Application::PaintOver(Form& f) {
  f.Draw(grid_, false);
  backend_->Present(grid_, cursor_);
}

void Application::PaintOver(Control& c) {
  Form& f = c.GetForm();
  // The screen must hold the form as the last Refresh drew it on top.
  if (&f != ActiveForm() || &f != drawnOnTop_ || menuBar_->IsOpen()) {
    Refresh();
    return;
  }
  f.DrawOne(grid_, c);
  backend_->Present(grid_, cursor_);
}

void Application::PaintMenuBar(Form& f) {
  if (&f != ActiveForm() || &f != drawnOnTop_ || menuBar_->IsOpen() || !f.HasMenuBar()) {
    Refresh();
    return;
  }
  menuBar_->DrawBar(grid_, f);
  backend_->Present(grid_, cursor_);
}

void Application::Suspend() {
  Refresh();
  backend_->Suspend();
}

void Application::Resume() {
  backend_->Resume();
  Refresh();
}

std::optional<milliseconds> Application::TimeToNextTimer() {
  std::optional<milliseconds> best;
  auto now = backend_->Now();
  for (Form* f : forms_) {
    if (!f->Loaded()) continue;
    for (const auto& c : f->Controls()) {
      auto due = c->TickDue();
      if (!due) continue;
      auto left = std::chrono::duration_cast<milliseconds>(*due - now);
      if (left < milliseconds(0)) left = milliseconds(0);
      if (!best || left < *best) best = left;
    }
  }
  return best;
}

void Application::FireDueTimers() {
  auto now = backend_->Now();
  struct Due {
    std::weak_ptr<int> alive;
    Control* control;
  };
  std::vector<Due> due;
  for (Form* f : forms_) {
    if (!f->Loaded()) continue;
    for (const auto& c : f->Controls()) {
      auto at = c->TickDue();
      if (at && *at <= now) due.push_back({f->AliveToken(), c.get()});
    }
  }
  // A tick may unload a form or stop a timer that was due as well.
  for (auto& d : due) {
    if (d.alive.expired() || !d.control->GetForm().Loaded() || !d.control->Enabled()) continue;
    d.control->Tick();
  }
}

void Application::Beep() {
  if (EndRequested() == 0) backend_->Beep();
}

void Application::Tone(int frequencyHz, double ticks) {
  if (EndRequested() == 0) backend_->Tone(frequencyHz, ticks);
}

void Application::CheckEndRequest() {
  if (const int reason = EndRequested()) throw EndOfProgram{reason};
}

std::optional<InputEvent> Application::NextEvent(const std::string& waitingFor) {
  // Before drawing: a message about an operation the request cut short is
  // never shown.
  CheckEndRequest();
  Refresh();
  auto timeout = TimeToNextTimer();
  backend_->WaitingFor(waitingFor);
  auto ev = backend_->WaitEvent(timeout);
  CheckEndRequest();
  if (!ev) FireDueTimers();
  return ev;
}

void Application::RunUntil(const std::function<bool()>& done, const std::string& waitingFor) {
  while (!done()) {
    auto ev = NextEvent(waitingFor);
    if (ev) Dispatch(*ev);
  }
}

bool Application::Pause(milliseconds duration) {
  auto end = backend_->Now() + duration;
  for (;;) {
    CheckEndRequest();
    auto now = backend_->Now();
    if (now >= end) return false;
    Refresh();
    auto left = std::chrono::duration_cast<milliseconds>(end - now);
    if (left <= milliseconds(0)) left = milliseconds(1);
    auto timer = TimeToNextTimer();
    if (timer && *timer < left) left = *timer;
    backend_->WaitingFor("the end of a pause");
    auto ev = backend_->WaitEvent(left);
    CheckEndRequest();
    if (!ev) {
      FireDueTimers();
      continue;
    }
    if (ev->type == InputEvent::Type::Key) return true;
  }
}

void Application::Dispatch(const InputEvent& ev) {
  Form* form = ActiveForm();
  switch (ev.type) {
    case InputEvent::Type::Key:
      if (form) DispatchKey(*form, ev);
      break;
    case InputEvent::Type::MouseDown:
    case InputEvent::Type::MouseUp:
    case InputEvent::Type::MouseMove:
      if (form) DispatchMouse(*form, ev);
      break;
    case InputEvent::Type::Wheel:
      if (form && !menuBar_->IsOpen()) DispatchWheel(*form, ev);
      break;
    case InputEvent::Type::Resize: break;  // the next Present redraws everything
  }
  if (Form* f = ActiveForm()) f->EnsureFocus();
}

void Application::DispatchWheel(Form& form, const InputEvent& ev) {
  // Lines a notch of the wheel scrolls, as most programs have it.
  constexpr int kLinesPerNotch = 3;
  const int lines = ev.button == 4 ? -kLinesPerNotch : ev.button == 5 ? kLinesPerNotch : 0;
  if (lines == 0) return;
  for (Control* c = form.HitTest(ev.row, ev.col); c != nullptr; c = c->Parent()) {
    if (!c->EffectivelyEnabled()) continue;
    if (c->onWheel) {
      Fire(c->onWheel, lines);
      return;
    }
    if (c->HandleWheel(lines)) return;
  }
}

bool Application::AccessKey(Form& form, char32_t letter) {
  letter = AsciiUpperChar(letter);
  if (menuBar_->OpenByAccessKey(form, letter)) return true;
  for (const auto& c : form.Controls()) {
    if (c->ParsedCaption().accessKey != letter || !c->OnScreen() || !c->EffectivelyVisible() ||
        !c->EffectivelyEnabled())
      continue;
    c->AccessKeyAction();
    return true;
  }
  return false;
}

void Application::DispatchKey(Form& form, const InputEvent& ev) {
  Guard g(form);
  int keyCode = ev.keyCode;
  int shift = ev.shift;
  Control* focused = form.ActiveControl();
  if (focused && !focused->Focusable()) focused = nullptr;

  // 1. The focused control's key down.
  if (focused && focused->onKeyDown) {
    Fire(focused->onKeyDown, keyCode, shift);
    if (g.Dead() || keyCode == 0) return;
    if (form.ActiveControl() != focused) focused = form.ActiveControl();
    if (ActiveForm() != &form) return;
  }
  // 2. Menu shortcuts.
  if (menuBar_->RunShortcut(form, keyCode, shift)) return;
  // 3. Alt+letter.
  if ((shift & kAlt) && ((keyCode >= 'A' && keyCode <= 'Z') || (keyCode >= '0' && keyCode <= '9'))) {
    AccessKey(form, static_cast<char32_t>(keyCode));
    return;
  }
  if ((shift & kAlt) && ev.ch != 0 && keyCode != key::Tab) {
    AccessKey(form, ev.ch);
    return;
  }
  // 4. Form keys.
  switch (keyCode) {
    case key::Tab:
      if (!(shift & (kCtrl | kAlt))) {
        form.FocusNext((shift & kShift) != 0);
        return;
      }
      break;
    case key::Enter:
      if (shift & (kAlt | kCtrl)) break;
      if (focused && focused->TakesEnter()) {
        focused->OnEnter();
        return;
      }
      if (CommandButton* d = form.DefaultButton()) {
        d->Press();
        return;
      }
      break;
    case key::Escape:
      if (CommandButton* c = form.CancelButton()) {
        c->Press();
        return;
      }
      break;
    case key::Insert:
      if (shift == 0) {
        insertMode_ = !insertMode_;
        return;
      }
      break;
    case key::F10:
      if (shift == 0 && menuBar_->OpenFirst(form)) return;
      break;
    default: break;
  }
  if (!focused) return;
  // 5. The control's own keys.
  if (focused->HandleKey(keyCode, shift)) return;
  if (g.Dead()) return;
  // 6. Key press.
  if (ev.ch != 0 && !(shift & kAlt)) {
    int ascii = static_cast<int>(ev.ch);
    if (focused->onKeyPress) {
      Fire(focused->onKeyPress, ascii);
      if (g.Dead() || ascii == 0) return;
      if (form.ActiveControl() != focused || !focused->Focusable()) return;
    }
    focused->HandleChar(ascii);
  }
}

void Application::DispatchMouse(Form& form, const InputEvent& ev) {
  Guard g(form);
  int shift = ev.shift;
  if (ev.type == InputEvent::Type::MouseDown) {
    // The menu bar's row: the title under the pointer opens.
    if (ev.button == 1 && menuBar_->Press(form, ev)) return;
    Control* c = form.HitTest(ev.row, ev.col);
    if (c && !c->EffectivelyEnabled()) c = nullptr;
    auto now = backend_->Now();
    // Buttons and check boxes take a quick second press as a second click;
    // other controls (option buttons among them) as a double click.
    bool dbl = c && !c->SecondPressClicks() && c == lastDownControl_ && ev.row == lastDownRow_ &&
               ev.col == lastDownCol_ && now - lastDownTime_ <= kDoubleClickTime && ev.button == 1;
    lastDownControl_ = dbl ? nullptr : c;
    lastDownRow_ = ev.row;
    lastDownCol_ = ev.col;
    lastDownTime_ = now;
    pressed_ = c;
    pressedButton_ = ev.button;
    dblClickPending_ = dbl;
    if (!c) return;
    if (c->Focusable() && form.ActiveControl() != c) {
      form.SetFocusTo(c);
      if (g.Dead()) return;
    }
    if (pressed_ != c) return;
    Rect r = c->ScreenRect();
    int row = ev.row - r.row, col = ev.col - r.col;
    Fire(c->onMouseDown, ev.button, shift, col, row);
    if (g.Dead() || pressed_ != c) return;
    c->HandleMouseDown(ev.button, shift, row, col);
    if (g.Dead()) return;
    if (dbl && pressed_ == c) {
      Fire(c->onDblClick);
      if (g.Dead()) return;
      c->OnDoubleClick();
    }
    return;
  }
  if (ev.type == InputEvent::Type::MouseMove) {
    Control* c = pressed_;
    if (!c) c = form.HitTest(ev.row, ev.col);
    if (!c || !c->EffectivelyEnabled() || &c->GetForm() != &form) return;
    Rect r = c->ScreenRect();
    int row = ev.row - r.row, col = ev.col - r.col;
    Fire(c->onMouseMove, ev.button, shift, col, row);
    if (g.Dead()) return;
    if (pressed_ == c) c->HandleMouseMove(ev.button, shift, row, col);
    return;
  }
  // MouseUp.
  Control* c = pressed_;
  pressed_ = nullptr;
  bool wasDbl = dblClickPending_;
  dblClickPending_ = false;
  if (!c || &c->GetForm() != &form) return;
  Rect r = c->ScreenRect();
  int row = ev.row - r.row, col = ev.col - r.col;
  bool inside = r.Contains(ev.row, ev.col);
  Fire(c->onMouseUp, ev.button, shift, col, row);
  if (g.Dead()) return;
  if (wasDbl) {
    c->HandleMouseUp(ev.button, shift, row, col, false);  // no second click
    return;
  }
  // Each control raises its click from here as it should.
  c->HandleMouseUp(ev.button, shift, row, col, inside && ev.button == 1);
}

}  // namespace vornix::forms
