// The control base: what every control shares, and the defaults of its hooks.
#include "forms/control.h"

#include "forms/application.h"
#include "forms/form.h"

namespace vornix::forms {

Control::Control(Form& form, Control* parent, std::string name, Rect rect)
    : form_(&form), parent_(parent), name_(std::move(name)), rect_(rect) {
  // The tab index starts as the creation number, so Tab follows creation order until SetTabIndex
  // changes it.
  order_ = form.NextOrder();
  tabIndex_ = order_;
}

Control::~Control() = default;

Application& Control::App() const { return form_->App(); }

void Control::Move(int row, int col, int height, int width) { rect_ = {row, col, height, width}; }

void Control::SetVisible(bool v) {
  visible_ = v;
  // The flag is stored first, so Focusable already answers false for this control and its children
  // when the form checks the focus.
  if (!v) form_->EnsureFocus();
}

void Control::SetEnabled(bool e) {
  enabled_ = e;
  if (!e) form_->EnsureFocus();
}

// Hiding a container hides what is in it without touching the children's own flags, so they come
// back as they were when it is shown again.
bool Control::EffectivelyVisible() const {
  for (const Control* c = this; c; c = c->parent_)
    if (!c->visible_) return false;
  return true;
}

bool Control::EffectivelyEnabled() const {
  for (const Control* c = this; c; c = c->parent_)
    if (!c->enabled_) return false;
  return true;
}

// A negative colour means none was given. The search climbs the containers at each call, so a
// later change of a container's colour reaches its children at once.
int Control::ForeColor() const {
  if (fg_ >= 0) return fg_;
  return parent_ ? parent_->ForeColor() : form_->ForeColor();
}

int Control::BackColor() const {
  if (bg_ >= 0) return bg_;
  return parent_ ? parent_->BackColor() : form_->BackColor();
}

void Control::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  // Parsed here once, since drawing reads only the parsed form; the two members must change
  // together.
  parsed_ = ParseCaption(caption_);
}

int Control::TextFg() const { return EffectivelyEnabled() ? ForeColor() : App().Colours().disabledText; }

bool Control::Focusable() const { return CanTakeFocus() && EffectivelyVisible() && EffectivelyEnabled(); }

void Control::SetFocus() { form_->SetFocusTo(this); }

bool Control::HasFocus() const { return form_->ActiveControl() == this; }

void Control::Refresh() { App().Refresh(); }

// Adds up the offsets of all containers. With the form's inside at row 2, a framed picture box at
// row 5 and a child at row 3, the child's row is 2 + 5 + 1 + 3 = 11. The result is not clipped to
// the container.
Rect Control::ScreenRect() const {
  Rect base = parent_ ? parent_->ScreenRect() : form_->InsideScreen();
  if (parent_) {
    Rect in = parent_->Inside();
    base.row += in.row;
    base.col += in.col;
  }
  return Rect{base.row + rect_.row, base.col + rect_.col, rect_.height, rect_.width};
}

Rect Control::Inside() const { return Rect{0, 0, rect_.height, rect_.width}; }

bool Control::HandleKey(int, int) { return false; }
void Control::HandleChar(int) {}
void Control::HandleMouseDown(int, int, int, int) {}
void Control::HandleMouseMove(int, int, int, int) {}
void Control::HandleMouseUp(int, int, int, int, bool inside) {
  if (inside) Fire(onClick);
}
void Control::AccessKeyAction() {
  // A control that is hidden or disabled, or that cannot take the focus, ignores its letter.
  if (Focusable()) SetFocus();
}

}  // namespace vornix::forms
