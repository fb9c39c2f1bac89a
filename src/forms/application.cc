// The event loop: drawing, timers, key routing, mouse, menus.
#include <algorithm>

#include <fmt/format.h>

#include "base/ascii.h"
#include "forms/forms.h"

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

template <class F, class... A>
void Call(const F& handler, A&&... args) {
  if (handler) {
    F copy = handler;
    copy(std::forward<A>(args)...);
  }
}

bool Usable(const MenuItem& m) { return m.Visible() && m.Enabled() && !m.IsSeparator(); }
}  // namespace

Application::Application(Backend& backend) : backend_(&backend) {}

Application::~Application() = default;

void Application::Register(Form* f) { forms_.push_back(f); }

void Application::Unregister(Form* f) {
  forms_.erase(std::remove(forms_.begin(), forms_.end(), f), forms_.end());
  if (menuForm_ == f) menuForm_ = nullptr;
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
  for (Form* f : shown_) {
    f->Draw(grid_, f == active);
    if (f->HasMenuBar()) DrawMenuBar(*f, f == menuForm_ ? menuTitle_ : -1);
  }
  if (active) {
    Control* c = active->ActiveControl();
    if (c && c->Focusable() && menuForm_ == nullptr) {
      if (auto caret = c->Caret(); caret && caret->visible) {
        Rect r = c->ScreenRect();
        int row = r.row + caret->row, col = r.col + caret->col;
        if (row >= 0 && row < kScreenRows && col >= 0 && col < kScreenCols) cursor_ = CursorState{true, row, col};
      }
    }
  }
  if (menuForm_ && menuTitle_ >= 0) DrawDropDown(*menuForm_, menuTitle_, menuItem_);
}

void Application::Refresh() {
  Draw();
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
      if (c->Kind() != ControlKind::Timer) continue;
      auto& t = static_cast<Timer&>(*c);
      if (!t.Enabled() || t.Interval() <= 0) continue;
      auto left = std::chrono::duration_cast<milliseconds>(t.Due() - now);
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
    Timer* timer;
  };
  std::vector<Due> due;
  for (Form* f : forms_) {
    if (!f->Loaded()) continue;
    for (const auto& c : f->Controls()) {
      if (c->Kind() != ControlKind::Timer) continue;
      auto& t = static_cast<Timer&>(*c);
      if (t.Enabled() && t.Interval() > 0 && t.Due() <= now) due.push_back({f->AliveToken(), &t});
    }
  }
  for (auto& d : due) {
    if (d.alive.expired() || !d.timer->GetForm().Loaded() || !d.timer->Enabled()) continue;
    d.timer->Tick();
  }
}

std::optional<InputEvent> Application::NextEvent(const std::string& waitingFor) {
  Refresh();
  auto timeout = TimeToNextTimer();
  backend_->WaitingFor(waitingFor);
  auto ev = backend_->WaitEvent(timeout);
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
    auto now = backend_->Now();
    if (now >= end) return false;
    Refresh();
    auto left = std::chrono::duration_cast<milliseconds>(end - now);
    if (left <= milliseconds(0)) left = milliseconds(1);
    auto timer = TimeToNextTimer();
    if (timer && *timer < left) left = *timer;
    backend_->WaitingFor("the end of a pause");
    auto ev = backend_->WaitEvent(left);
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
    case InputEvent::Type::Resize:
      break;  // the next Present redraws everything
  }
  if (Form* f = ActiveForm()) f->EnsureFocus();
}

namespace {
MenuItem* FindShortcut(const Form& form, int keyCode, int shift) {
  if (keyCode == 0) return nullptr;
  for (const auto& title : form.Menus()) {
    if (!title->Visible() || !title->Enabled()) continue;
    for (const auto& item : title->Items())
      if (item->ShortcutKey() == keyCode && item->ShortcutShift() == shift && Usable(*item)) return item.get();
  }
  return nullptr;
}
}  // namespace

bool Application::MenuShortcut(Form& form, int keyCode, int shift) {
  MenuItem* item = FindShortcut(form, keyCode, shift);
  if (!item) return false;
  Call(item->onClick);
  return true;
}

bool Application::AccessKey(Form& form, char32_t letter) {
  letter = AsciiUpperChar(letter);
  const auto& menus = form.Menus();
  for (std::size_t i = 0; i < menus.size(); ++i) {
    const MenuItem& m = *menus[i];
    if (m.Visible() && m.Enabled() && m.ParsedCaption().accessKey == letter) {
      RunMenu(form, static_cast<int>(i));
      return true;
    }
  }
  for (const auto& c : form.Controls()) {
    if (c->ParsedCaption().accessKey != letter || !c->EffectivelyVisible() || !c->EffectivelyEnabled()) continue;
    if (c->Kind() == ControlKind::Timer) continue;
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
    Call(focused->onKeyDown, keyCode, shift);
    if (g.Dead() || keyCode == 0) return;
    if (form.ActiveControl() != focused) focused = form.ActiveControl();
    if (ActiveForm() != &form) return;
  }
  // 2. Menu shortcuts.
  if (MenuShortcut(form, keyCode, shift)) return;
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
      if (focused && focused->Kind() == ControlKind::CommandButton) {
        static_cast<CommandButton*>(focused)->Press();
        return;
      }
      if (Control* d = form.DefaultButton()) {
        static_cast<CommandButton*>(d)->Press();
        return;
      }
      break;
    case key::Escape:
      if (Control* c = form.CancelButton()) {
        static_cast<CommandButton*>(c)->Press();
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
      if (shift == 0 && form.HasMenuBar()) {
        for (std::size_t i = 0; i < form.Menus().size(); ++i)
          if (form.Menus()[i]->Visible() && form.Menus()[i]->Enabled()) {
            RunMenu(form, static_cast<int>(i));
            return;
          }
      }
      break;
    default:
      break;
  }
  if (!focused) return;
  // 5. The control's own keys.
  if (focused->HandleKey(keyCode, shift)) return;
  if (g.Dead()) return;
  // 6. Key press.
  if (ev.ch != 0 && !(shift & kAlt)) {
    int ascii = static_cast<int>(ev.ch);
    if (focused->onKeyPress) {
      Call(focused->onKeyPress, ascii);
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
    if (form.HasMenuBar() && ev.row == form.InsideScreen().row - 1 && ev.button == 1) {
      // The menu bar row: open the title under the pointer.
      int col = form.InsideScreen().col + 1;
      const auto& menus = form.Menus();
      for (std::size_t i = 0; i < menus.size(); ++i) {
        if (!menus[i]->Visible()) continue;
        int w = static_cast<int>(menus[i]->ParsedCaption().text.size()) + 2;
        if (ev.col >= col && ev.col < col + w) {
          if (menus[i]->Enabled()) RunMenu(form, static_cast<int>(i));
          return;
        }
        col += w;
      }
      return;
    }
    Control* c = form.HitTest(ev.row, ev.col);
    if (c && !c->EffectivelyEnabled()) c = nullptr;
    auto now = backend_->Now();
    // Buttons and check boxes take a quick second press as a second click;
    // other controls (option buttons among them) as a double click.
    bool clickKind = c && (c->Kind() == ControlKind::CommandButton || c->Kind() == ControlKind::CheckBox);
    bool dbl = c && !clickKind && c == lastDownControl_ && ev.row == lastDownRow_ && ev.col == lastDownCol_ &&
               now - lastDownTime_ <= kDoubleClickTime && ev.button == 1;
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
    Call(c->onMouseDown, ev.button, shift, col, row);
    if (g.Dead() || pressed_ != c) return;
    c->HandleMouseDown(ev.button, shift, row, col);
    if (g.Dead()) return;
    if (dbl && pressed_ == c) {
      Call(c->onDblClick);
      if (g.Dead()) return;
      if (c->Kind() == ControlKind::DirListBox) static_cast<ListBox*>(c)->Activated();
    }
    return;
  }
  if (ev.type == InputEvent::Type::MouseMove) {
    Control* c = pressed_;
    if (!c) c = form.HitTest(ev.row, ev.col);
    if (!c || !c->EffectivelyEnabled() || &c->GetForm() != &form) return;
    Rect r = c->ScreenRect();
    int row = ev.row - r.row, col = ev.col - r.col;
    Call(c->onMouseMove, ev.button, shift, col, row);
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
  Call(c->onMouseUp, ev.button, shift, col, row);
  if (g.Dead()) return;
  if (wasDbl) {
    c->HandleMouseUp(ev.button, shift, row, col, false);  // no second click
    return;
  }
  bool clickable = c->Kind() == ControlKind::CommandButton || c->Kind() == ControlKind::CheckBox ||
                   c->Kind() == ControlKind::OptionButton;
  c->HandleMouseUp(ev.button, shift, row, col, inside && ev.button == 1);
  if (g.Dead()) return;
  // Buttons, check and option boxes raise their click from HandleMouseUp;
  // lists raise it when the highlight moves; other controls click here.
  bool isList = c->Kind() == ControlKind::ListBox || c->Kind() == ControlKind::FileListBox ||
                c->Kind() == ControlKind::DirListBox || c->Kind() == ControlKind::DriveListBox;
  if (!clickable && !isList && inside && ev.button == 1 && c->Kind() != ControlKind::VScrollBar &&
      c->Kind() != ControlKind::TextBox)
    Call(c->onClick);
}

// --- Menus ---

void Application::DrawMenuBar(Form& form, int openTitle) {
  Rect in = form.InsideScreen();
  Painter p(grid_, in.row - 1, in.col, Rect{in.row - 1, in.col, 1, in.width});
  p.Fill(0, 0, 1, in.width, U' ', colours_.menuText, colours_.menuBackground);
  int col = 1;
  const auto& menus = form.Menus();
  for (std::size_t i = 0; i < menus.size(); ++i) {
    const MenuItem& m = *menus[i];
    if (!m.Visible()) continue;
    bool sel = static_cast<int>(i) == openTitle;
    int fg = !m.Enabled() ? colours_.disabledText : sel ? colours_.selectedMenuItemText : colours_.menuText;
    int bg = sel ? colours_.selectedMenuItemBackground : colours_.menuBackground;
    p.Put(0, col, U' ', fg, bg);
    int w = p.Caption(0, col + 1, m.ParsedCaption(), fg, bg, m.Enabled() ? colours_.accessKey : fg);
    p.Put(0, col + 1 + w, U' ', fg, bg);
    col += w + 2;
  }
}

namespace {
struct DropLayout {
  int row, col, height, width, textWidth;
  std::vector<MenuItem*> items;  // visible items, in order
};

DropLayout LayoutDropDown(Form& form, int titleIndex) {
  DropLayout d{};
  Rect in = form.InsideScreen();
  int col = in.col + 1;
  const auto& menus = form.Menus();
  for (int i = 0; i < titleIndex; ++i)
    if (menus[static_cast<std::size_t>(i)]->Visible())
      col += static_cast<int>(menus[static_cast<std::size_t>(i)]->ParsedCaption().text.size()) + 2;
  const MenuItem& title = *menus[static_cast<std::size_t>(titleIndex)];
  // Each item needs its caption, and its shortcut after a gap of two; the
  // widest of those sets the width, so that key texts written into a caption
  // end in the same column as the right-aligned shortcuts.
  int text = 0;
  for (const auto& it : title.Items()) {
    if (!it->Visible()) continue;
    d.items.push_back(it.get());
    const int sc = static_cast<int>(it->ShortcutText().size());
    text = std::max(text, static_cast<int>(it->ParsedCaption().text.size()) + (sc ? sc + 2 : 0));
  }
  d.textWidth = text;
  d.width = d.textWidth + 4;  // frame and check-mark column, one blank at the right
  d.height = static_cast<int>(d.items.size()) + 2;
  d.row = in.row;
  d.col = std::min(col, kScreenCols - d.width);
  if (d.col < 0) d.col = 0;
  return d;
}
}  // namespace

void Application::DrawDropDown(Form& form, int titleIndex, int itemIndex) {
  DropLayout d = LayoutDropDown(form, titleIndex);
  if (d.items.empty()) return;
  Painter p(grid_, d.row, d.col, Rect{d.row, d.col, d.height, d.width});
  int fg = colours_.menuText, bg = colours_.menuBackground;
  p.Fill(0, 0, d.height, d.width, U' ', fg, bg);
  p.Frame(0, 0, d.height, d.width, BorderStyle::Single, fg, bg);
  for (std::size_t i = 0; i < d.items.size(); ++i) {
    const MenuItem& m = *d.items[i];
    int r = static_cast<int>(i) + 1;
    if (m.IsSeparator()) {
      p.Put(r, 0, U'├', fg, bg);
      for (int c = 1; c < d.width - 1; ++c) p.Put(r, c, U'─', fg, bg);
      p.Put(r, d.width - 1, U'┤', fg, bg);
      continue;
    }
    bool sel = static_cast<int>(i) == itemIndex;
    int tfg = !m.Enabled() ? colours_.disabledText : sel ? colours_.selectedMenuItemText : fg;
    int tbg = sel ? colours_.selectedMenuItemBackground : bg;
    p.Fill(r, 1, 1, d.width - 2, U' ', tfg, tbg);
    if (m.Checked()) p.Put(r, 1, U'√', tfg, tbg);
    p.Caption(r, 2, m.ParsedCaption(), tfg, tbg, m.Enabled() ? colours_.accessKey : tfg);
    std::u32string sc = m.ShortcutText();
    p.Text(r, d.width - 2 - static_cast<int>(sc.size()), sc, tfg, tbg);
  }
}

void Application::RunMenu(Form& form, int titleIndex) {
  Guard g(form);
  const auto& menus = form.Menus();
  auto visibleTitle = [&](int i) {
    const MenuItem& m = *menus[static_cast<std::size_t>(i)];
    return m.Visible() && m.Enabled();
  };
  auto firstItem = [&](int t, int from, int step) {
    DropLayout d = LayoutDropDown(form, t);
    int n = static_cast<int>(d.items.size());
    for (int k = 0; k < n; ++k) {
      int i = ((from + step * k) % n + n) % n;
      if (Usable(*d.items[static_cast<std::size_t>(i)])) return i;
    }
    return -1;
  };
  menuForm_ = &form;
  menuTitle_ = titleIndex;
  menuItem_ = firstItem(titleIndex, 0, 1);
  MenuItem* chosen = nullptr;
  auto close = [&] {
    menuForm_ = nullptr;
    menuTitle_ = -1;
    menuItem_ = -1;
  };
  auto switchTitle = [&](int step) {
    int n = static_cast<int>(menus.size());
    for (int k = 1; k <= n; ++k) {
      int i = ((menuTitle_ + step * k) % n + n) % n;
      if (visibleTitle(i)) {
        menuTitle_ = i;
        menuItem_ = firstItem(i, 0, 1);
        return;
      }
    }
  };
  while (!g.Dead() && menuForm_ == &form && form.Shown() && ActiveForm() == &form) {
    auto ev = NextEvent(fmt::format("a choice in the open menu {} of {}", menus[static_cast<std::size_t>(menuTitle_)]->Name(), form.Name()));
    if (g.Dead()) return;
    if (!ev) continue;
    DropLayout d = LayoutDropDown(form, menuTitle_);
    if (ev->type == InputEvent::Type::Key) {
      int k = ev->keyCode;
      // F10 closes the menu unless an item is bound to it (then it runs, as
      // every other shortcut does here).
      if (k == key::Escape || (k == key::F10 && !FindShortcut(form, k, ev->shift))) {
        close();
      } else if (k == key::Left) {
        switchTitle(-1);
      } else if (k == key::Right) {
        switchTitle(1);
      } else if (k == key::Up && menuItem_ >= 0) {
        menuItem_ = firstItem(menuTitle_, menuItem_ - 1, -1);
      } else if (k == key::Down && menuItem_ >= 0) {
        menuItem_ = firstItem(menuTitle_, menuItem_ + 1, 1);
      } else if (k == key::Enter) {
        if (menuItem_ >= 0) chosen = d.items[static_cast<std::size_t>(menuItem_)];
        close();
      } else if (MenuItem* item = FindShortcut(form, k, ev->shift)) {
        chosen = item;
        close();
      } else if (ev->shift & kAlt) {
        char32_t letter = AsciiUpperChar(k >= 'A' && k <= 'Z' ? static_cast<char32_t>(k) : ev->ch);
        bool found = false;
        for (std::size_t i = 0; i < menus.size(); ++i)
          if (visibleTitle(static_cast<int>(i)) && menus[i]->ParsedCaption().accessKey == letter) {
            menuTitle_ = static_cast<int>(i);
            menuItem_ = firstItem(menuTitle_, 0, 1);
            found = true;
          }
        if (!found) close();
      } else if (ev->ch != 0 || (k >= 'A' && k <= 'Z') || (k >= '0' && k <= '9')) {
        char32_t letter = AsciiUpperChar(ev->ch ? ev->ch : static_cast<char32_t>(k));
        for (MenuItem* m : d.items)
          if (Usable(*m) && m->ParsedCaption().accessKey == letter) {
            chosen = m;
            close();
            break;
          }
      }
    } else if (ev->type == InputEvent::Type::MouseDown) {
      Rect in = form.InsideScreen();
      if (ev->row == in.row - 1) {
        int col = in.col + 1;
        bool hit = false;
        for (std::size_t i = 0; i < menus.size(); ++i) {
          if (!menus[i]->Visible()) continue;
          int w = static_cast<int>(menus[i]->ParsedCaption().text.size()) + 2;
          if (ev->col >= col && ev->col < col + w) {
            if (static_cast<int>(i) == menuTitle_) close();
            else if (menus[i]->Enabled()) {
              menuTitle_ = static_cast<int>(i);
              menuItem_ = firstItem(menuTitle_, 0, 1);
            }
            hit = true;
          }
          col += w;
        }
        if (!hit) close();
      } else if (Rect{d.row, d.col, d.height, d.width}.Contains(ev->row, ev->col)) {
        int i = ev->row - d.row - 1;
        if (i >= 0 && i < static_cast<int>(d.items.size()) && Usable(*d.items[static_cast<std::size_t>(i)])) {
          chosen = d.items[static_cast<std::size_t>(i)];
          close();
        }
      } else {
        close();
      }
    }
  }
  if (!g.Dead() && menuForm_ == &form) close();
  if (chosen && !g.Dead()) Call(chosen->onClick);
}

// --- Message box ---

MsgResult Application::MessageBox(std::string_view text, MsgButtons buttons, std::string_view title) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  std::string s(text);
  for (;;) {
    std::size_t p = s.find('\n', start);
    std::string line = s.substr(start, p == std::string::npos ? std::string::npos : p - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    if (p == std::string::npos) break;
    start = p + 1;
  }
  int textWidth = 0;
  for (const auto& l : lines) textWidth = std::max(textWidth, static_cast<int>(Utf32(l).size()));
  bool two = buttons == MsgButtons::OkCancel;
  int buttonsWidth = two ? 6 + 2 + 10 : 6;  // "< OK >" "< Cancel >"
  int width = std::max({textWidth + 4, static_cast<int>(Utf32(title).size()) + 4, buttonsWidth + 4, 20});
  width = std::min(width, kScreenCols);
  int n = static_cast<int>(lines.size());
  int height = std::min(n + 5, kScreenRows);
  Form box(*this, "MsgBox", (kScreenRows - height) / 2, (kScreenCols - width) / 2, height, width);
  box.SetCaption(std::string(title));
  box.SetColours(0, 7);
  for (int i = 0; i < n; ++i) {
    auto& l = box.Add<Label>(fmt::format("Line{}", i), i + 1, 1, 1, width - 3);
    l.SetCaption(std::string(lines[static_cast<std::size_t>(i)]));
    // Texts are shown literally: no access letters in a message.
    std::string literal;
    for (char ch : lines[static_cast<std::size_t>(i)]) {
      literal.push_back(ch);
      if (ch == '&') literal.push_back('&');
    }
    l.SetCaption(literal);
  }
  MsgResult result = two ? MsgResult::Cancel : MsgResult::Ok;
  int inner = width - 2;
  int col = (inner - buttonsWidth) / 2;
  auto& ok = box.Add<CommandButton>("cmdOK", n + 2, col, 1, 6);
  ok.SetCaption("OK");
  ok.SetDefault(true);
  ok.onClick = [&] {
    result = MsgResult::Ok;
    box.Unload();
  };
  if (two) {
    auto& cancel = box.Add<CommandButton>("cmdCancel", n + 2, col + 8, 1, 10);
    cancel.SetCaption("Cancel");
    cancel.SetCancel(true);
    cancel.onClick = [&] {
      result = MsgResult::Cancel;
      box.Unload();
    };
  } else {
    ok.SetCancel(true);
  }
  box.ShowModal();
  return result;
}

}  // namespace vornix::forms
