// Forms: ownership of controls, lifecycle, focus and tab order, drawing.
#include "forms/form.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/ascii.h"
#include "forms/application.h"
#include "forms/caption.h"
#include "forms/controls.h"
#include "forms/handler.h"
#include "forms/menu_item.h"
#include "forms/painter.h"

namespace vornix::forms {

Form::Form(Application& app, std::string name, int top, int left, int height, int width)
    : app_(&app), name_(std::move(name)), rect_{top, left, height, width} {
  app_->Register(this);
}

// Destruction runs no onUnload. The application holds raw pointers to the form, so both must go
// before the members do.
Form::~Form() {
  app_->RemoveShown(this);
  app_->Unregister(this);
}

// With a border and a menu bar, a 10 by 46 form at row 6, column 17 has its inside at row 8,
// column 18, 7 high and 44 wide.
Rect Form::InsideScreen() const {
  int b = border_ == BorderStyle::None ? 0 : 1;
  int m = menus_.empty() ? 0 : 1;
  return Rect{rect_.row + b + m, rect_.col + b, rect_.height - 2 * b - m, rect_.width - 2 * b};
}

// controls_ owns every control; topLevel_ and the parents' child lists only point to them, and
// give the order for drawing and hit testing.
void Form::Adopt(std::unique_ptr<Control> c) {
  Control* raw = c.get();
  controls_.push_back(std::move(c));
  if (raw->Parent())
    raw->Parent()->AddChild(raw);
  else
    topLevel_.push_back(raw);
  // Option buttons: the first of a container starts chosen only if the code
  // says so; nothing to do here.
}

// Searches in creation order, so the first of several equal names wins.
Control* Form::Find(std::string_view name) const {
  for (const auto& c : controls_)
    if (AsciiEqualsIgnoreCase(c->Name(), name)) return c.get();
  return nullptr;
}

MenuItem& Form::AddMenu(std::string name, std::string caption) {
  // Each item has its own allocation, so the returned reference survives growth of the vector.
  menus_.push_back(std::make_unique<MenuItem>(*this, nullptr, std::move(name), std::move(caption)));
  return *menus_.back();
}

// Depth first: an item's whole subtree is searched before its next sibling.
static MenuItem* FindMenuIn(const std::vector<std::unique_ptr<MenuItem>>& items, std::string_view name) {
  for (const auto& m : items) {
    if (AsciiEqualsIgnoreCase(m->Name(), name)) return m.get();
    if (MenuItem* found = FindMenuIn(m->Items(), name)) return found;
  }
  return nullptr;
}

MenuItem* Form::FindMenu(std::string_view name) const { return FindMenuIn(menus_, name); }

void Form::Load() {
  if (loaded_) return;
  // Set before any handler runs, so that a Load or Show from within onLoad does not load again.
  loaded_ = true;
  for (auto& c : controls_) c->OnFormLoad();
  auto alive = AliveToken();
  Fire(onLoad);
}

void Form::Show() {
  Load();
  if (!loaded_) return;  // the load handler unloaded it
  // A form already shown is neither raised nor given its events again.
  if (!shown_) {
    shown_ = true;
    app_->PushShown(this);
    // A choice made during load is kept if it can still take the focus. Otherwise the first tab
    // stop gets it, or nothing when there is none.
    if (!focused_ || !focused_->Focusable()) {
      focused_ = nullptr;
      auto order = TabOrder();
      for (Control* c : order)
        if (c->TabStop()) {
          focused_ = c;
          break;
        }
    }
    auto alive = AliveToken();
    if (focused_) {
      Fire(focused_->onGotFocus);
      if (alive.expired()) return;
    }
    Fire(onActivate);
  }
}

void Form::ShowModal() {
  auto alive = AliveToken();
  Show();
  // Handlers run by Show may already have hidden or unloaded the form, and then there is nothing
  // to wait for.
  if (alive.expired() || !shown_) return;
  Application* app = app_;
  std::string what = fmt::format("input for the modal form {}", name_);
  try {
    // The token is tested first, so shown_ is not read from a form that is gone.
    app->RunUntil([alive, this] { return alive.expired() || !shown_; }, what);
  } catch (...) {
    // An error that a handler did not trap leaves the loop: the form stops
    // taking input (it stays loaded; the trap that catches it unloads it).
    if (!alive.expired()) Hide();
    throw;
  }
}

// Raises no event and leaves loaded_ and the focus choice alone, so a later Show continues with
// the same state.
void Form::Hide() {
  if (!shown_) return;
  shown_ = false;
  app_->RemoveShown(this);
}

void Form::Unload() {
  if (!loaded_ && !shown_) return;
  Hide();
  // Cleared before onUnload, so that an Unload from that handler returns at once; the next Load
  // runs onLoad again.
  loaded_ = false;
  Fire(onUnload);
}

// The role stays assigned while the button is hidden or disabled, and counts again once it can
// take the focus.
CommandButton* Form::DefaultButton() const { return default_ && default_->Focusable() ? default_ : nullptr; }

CommandButton* Form::CancelButton() const { return cancel_ && cancel_->Focusable() ? cancel_ : nullptr; }

void Form::Refresh() { app_->Refresh(); }

// Includes controls whose TabStop is off; callers that care must filter them, as Show does.
std::vector<Control*> Form::TabOrder() const {
  std::vector<Control*> out;
  for (const auto& c : controls_)
    if (c->Focusable()) out.push_back(c.get());
  std::stable_sort(out.begin(), out.end(), [](const Control* a, const Control* b) {
    if (a->TabIndex() != b->TabIndex()) return a->TabIndex() < b->TabIndex();
    return a->Order() < b->Order();
  });
  return out;
}

Control* Form::NextInTabOrder(const Control* from, bool backwards, bool onlyTabStops) const {
  // All controls (focusable or not) sorted, so that a label finds the one after it.
  std::vector<Control*> all;
  for (const auto& c : controls_) all.push_back(c.get());
  std::stable_sort(all.begin(), all.end(), [](const Control* a, const Control* b) {
    if (a->TabIndex() != b->TabIndex()) return a->TabIndex() < b->TabIndex();
    return a->Order() < b->Order();
  });
  if (all.empty()) return nullptr;
  int n = static_cast<int>(all.size());
  int start = -1;
  for (int i = 0; i < n; ++i)
    if (all[static_cast<std::size_t>(i)] == from) start = i;
  // Without a known starting point the first step must land on an end. With four controls,
  // forwards starts at 3 and reaches 0; backwards starts at 0 and reaches 3.
  if (start < 0) start = backwards ? 0 : n - 1;
  // Going up to n tests the starting control last, so it is returned when it is the only
  // candidate.
  for (int k = 1; k <= n; ++k) {
    // The remainder of a negative number is negative in C++, hence the added n and second
    // remainder.
    int i = ((start + (backwards ? -k : k)) % n + n) % n;
    Control* c = all[static_cast<std::size_t>(i)];
    if (c->Focusable() && (!onlyTabStops || c->TabStop())) return c;
  }
  return nullptr;
}

void Form::SetFocusTo(Control* c) {
  // nullptr passes and clears the focus; a control that cannot take it is refused and the old
  // focus stays.
  if (c && !c->Focusable()) return;
  if (c == focused_) return;
  bool active = shown_ && app_->ActiveForm() == this;
  if (!active) {
    focused_ = c;
    return;
  }
  Control* old = focused_;
  auto alive = AliveToken();
  // Changed before onLostFocus runs, so the handler sees the new control as active and a focus
  // change of its own can be detected below.
  focused_ = c;
  if (old) {
    Fire(old->onLostFocus);
    if (alive.expired()) return;
    if (focused_ != c) return;  // the lost-focus handler moved the focus itself
  }
  if (c) {
    Fire(c->onGotFocus);
  }
}

void Form::FocusNext(bool backwards) {
  Control* next = NextInTabOrder(focused_, backwards, true);
  if (next) SetFocusTo(next);
}

void Form::EnsureFocus() {
  if (focused_ && !focused_->Focusable()) {
    Control* next = NextInTabOrder(focused_, false, true);
    // With no tab stop left, any focusable control will do, even one that Tab skips.
    if (!next) next = NextInTabOrder(focused_, false, false);
    if (next == focused_) next = nullptr;
    if (shown_ && app_->ActiveForm() == this) {
      SetFocusTo(next);
      if (focused_ && !focused_->Focusable()) focused_ = nullptr;
    } else {
      // A form that is not active changes its focus without events.
      focused_ = next;
    }
  }
}

// Returning for a hidden container also skips everything it holds. Children are drawn after their
// container, and so over it.
void Form::DrawControl(const Painter& parent, Control& c) {
  if (!c.Visible() || !c.OnScreen()) return;
  Painter p = parent.Sub(c.Top(), c.Left(), c.Height(), c.Width());
  c.Draw(p, focused_ == &c && app_->ActiveForm() == this);
  if (c.IsContainer()) {
    Rect in = c.Inside();
    Painter inner = p.Sub(in.row, in.col, in.height, in.width);
    for (Control* child : c.Children()) DrawControl(inner, *child);
  }
}

void Form::Draw(ScreenGrid& grid, bool active) {
  const ColourRoles& roles = app_->Colours();
  Painter outer(grid, rect_.row, rect_.col, rect_);
  // The order matters: the fill wipes the whole rectangle, the frame goes over it and the title
  // over the frame's top row.
  outer.Fill(0, 0, rect_.height, rect_.width, U' ', fg_, bg_);
  if (border_ != BorderStyle::None) {
    outer.Frame(0, 0, rect_.height, rect_.width, border_, fg_, bg_);
    if (!caption_.empty()) {
      std::u32string cap = Utf32(caption_);
      int room = rect_.width - 2;
      // Room excludes the two corners, and the clamp keeps a width below 2 from becoming a huge
      // unsigned size. A 12-character title on a 10-wide form is cut to 8 and starts at column 1.
      if (static_cast<int>(cap.size()) > room) cap.resize(static_cast<std::size_t>(std::max(0, room)));
      int col = (rect_.width - static_cast<int>(cap.size())) / 2;
      outer.Text(0, col, cap, active ? roles.activeTitleBarText : roles.titleBarText, roles.titleBarBackground);
    }
  }
  Rect in = InsideScreen();
  Painter inside(grid, in.row, in.col, in);
  for (Control* c : topLevel_) DrawControl(inside, *c);
}

void Form::DrawOne(ScreenGrid& grid, Control& c) {
  std::vector<Control*> holders;
  // Collected from the innermost holder outwards, then walked in reverse to nest the painters from
  // the form inwards, matching the recursion in DrawControl.
  for (Control* h = c.Parent(); h != nullptr; h = h->Parent()) holders.push_back(h);
  const Rect in = InsideScreen();
  Painter p(grid, in.row, in.col, in);
  for (auto it = holders.rbegin(); it != holders.rend(); ++it) {
    Control& h = **it;
    // One hidden holder hides the control too, so nothing is drawn.
    if (!h.Visible() || !h.OnScreen()) return;
    const Rect inside = h.Inside();
    p = p.Sub(h.Top(), h.Left(), h.Height(), h.Width()).Sub(inside.row, inside.col, inside.height, inside.width);
  }
  DrawControl(p, c);
}

// Walks backwards because later controls are drawn on top. A container must contain the cell
// before its children are tried, and is itself the answer when none is hit. Disabled controls are
// found as well.
static Control* HitIn(const std::vector<Control*>& list, int row, int col) {
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    Control* c = *it;
    if (!c->Visible() || !c->OnScreen()) continue;
    Rect r = c->ScreenRect();
    if (!r.Contains(row, col)) continue;
    if (c->IsContainer())
      if (Control* inner = HitIn(c->Children(), row, col)) return inner;
    return c;
  }
  return nullptr;
}

// Gives nullptr where no control lies, such as on the border or a gap between controls.
Control* Form::HitTest(int row, int col) const { return HitIn(topLevel_, row, col); }

}  // namespace vornix::forms
