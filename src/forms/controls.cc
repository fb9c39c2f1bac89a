// Labels, buttons, check and option boxes, picture boxes, scroll bars, timers.
#include "forms/controls.h"

#include <algorithm>

#include "forms/application.h"
#include "forms/caption.h"
#include "forms/form.h"
#include "forms/painter.h"

namespace vornix::forms {

namespace {
// The lines of a caption, each with the index in `s` where it starts (the
// access letter's position counts the CR LF that the lines leave out).
struct CaptionLine {
  std::u32string text;
  int start = 0;
};
// "ab", CR LF, "cd" gives "ab" starting at 0 and "cd" starting at 4. Empty text still gives one
// empty line, and a CR without LF stays in its line.
std::vector<CaptionLine> SplitLines(const std::u32string& s) {
  std::vector<CaptionLine> out(1);
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == U'\r' && i + 1 < s.size() && s[i + 1] == U'\n') continue;
    if (s[i] == U'\n') {
      out.push_back({{}, static_cast<int>(i) + 1});
      continue;
    }
    out.back().text.push_back(s[i]);
  }
  return out;
}

// White stands out on every background but white itself, where black is used.
int Bright(int bg) { return bg == 15 ? 0 : 15; }
}  // namespace

// --- Label ---

Label::Label(Form& f, Control* parent, std::string name, Rect r) : Control(f, parent, std::move(name), r) {}

void Label::Draw(const Painter& p, bool) {
  int fg = TextFg(), bg = BackColor();
  p.Fill(0, 0, Height(), Width(), U' ', fg, bg);
  const AccessCaption& cap = ParsedCaption();
  auto lines = SplitLines(cap.text);
  int accessFg = App().Colours().accessKey;
  for (std::size_t i = 0; i < lines.size() && static_cast<int>(i) < Height(); ++i) {
    const std::u32string& line = lines[i].text;
    int len = static_cast<int>(line.size());
    int col = align_ == Align::Left ? 0 : align_ == Align::Right ? Width() - len : (Width() - len) / 2;
    // A centred or right-aligned line wider than the label would start left of it; from column 0
    // its beginning is what shows.
    if (col < 0 && align_ != Align::Left) col = 0;
    for (int k = 0; k < len; ++k) {
      // The access position counts from the start of the whole caption, so the column is turned
      // back into such an index before comparing.
      bool access = cap.accessPos == lines[i].start + k && EffectivelyEnabled();
      p.Put(static_cast<int>(i), col + k, line[static_cast<std::size_t>(k)], access ? accessFg : fg, bg);
    }
  }
}

void Label::AccessKeyAction() {
  Form& f = GetForm();
  if (Control* next = f.NextInTabOrder(this, false, false)) next->SetFocus();
}

// --- CommandButton ---

CommandButton::CommandButton(Form& f, Control* parent, std::string name, Rect r)
    : Control(f, parent, std::move(name), r) {
  SetBackColor(7);
}

// The form holds the role as a single pointer, so giving it to this button takes it from the
// previous one. Clearing acts only if this button holds it; otherwise switching off an ordinary
// button would strip the real default.
void CommandButton::SetDefault(bool d) {
  if (d)
    GetForm().SetDefaultRole(this);
  else if (IsDefault())
    GetForm().SetDefaultRole(nullptr);
}

void CommandButton::SetCancel(bool c) {
  if (c)
    GetForm().SetCancelRole(this);
  else if (IsCancel())
    GetForm().SetCancelRole(nullptr);
}

void CommandButton::Press() { Fire(onClick); }

void CommandButton::Draw(const Painter& p, bool focused) {
  const ColourRoles& roles = App().Colours();
  int bg = BackColor();
  int fg = EffectivelyEnabled() ? roles.commandButtonText : roles.disabledText;
  int accessFg = EffectivelyEnabled() ? roles.accessKey : fg;
  const AccessCaption& cap = ParsedCaption();
  int len = static_cast<int>(cap.text.size());
  // The mark shows what Enter presses: not this one while another control
  // that takes Enter itself has the focus.
  const Control* active = GetForm().ActiveControl();
  bool marked = IsDefault() && !(active && active->TakesEnter() && !focused);
  if (Height() >= 3) {
    p.Fill(0, 0, Height(), Width(), U' ', fg, bg);
    int frameFg = focused ? Bright(bg) : marked ? Bright(bg) : fg;
    p.Frame(0, 0, Height(), Width(), focused ? BorderStyle::Double : BorderStyle::Single, frameFg, bg);
    int row = Height() / 2;
    // At least column 1, so that a long caption does not start on the frame.
    int col = std::max(1, (Width() - len) / 2);
    p.Caption(row, col, cap, fg, bg, accessFg);
    if (focused) p.Highlight(row, 1, 1, Width() - 2);
  } else {
    // "< OK >": the brackets become ► ◄ when focused, « » mark the default.
    p.Fill(0, 0, 1, Width(), U' ', fg, bg);
    // Column 0 is the bracket and column 1 a gap. At width 10, "OK" starts at (10 - 2) / 2 = 4,
    // while a caption of nine characters starts at 2 instead of 0.
    int col = std::max(2, (Width() - len) / 2);
    char32_t left = focused ? U'►' : U'<', right = focused ? U'◄' : U'>';
    int bfg = (focused || marked) ? Bright(bg) : fg;
    p.Put(0, 0, left, bfg, bg);
    p.Put(0, Width() - 1, right, bfg, bg);
    p.Caption(0, col, cap, fg, bg, accessFg);
    if (focused) p.Highlight(0, 0, 1, Width());
  }
}

void CommandButton::HandleChar(int ascii) {
  if (ascii == ' ') Press();
}

// The release does not look at its button, so the left press is remembered here; a right click
// therefore never presses.
void CommandButton::HandleMouseDown(int button, int, int, int) { down_ = button == 1; }

void CommandButton::HandleMouseUp(int, int, int, int, bool inside) {
  bool was = down_;
  // Cleared before the click handler runs, so no member is touched after it.
  down_ = false;
  if (was && inside) Press();
}

void CommandButton::AccessKeyAction() {
  // Moving the focus may run handlers that unload the form and this button with it. The token is
  // taken beforehand and tested before HasFocus, which would otherwise read a destroyed object.
  // HasFocus then stops the press if the focus ended up elsewhere.
  auto alive = GetForm().AliveToken();
  if (Focusable()) SetFocus();
  if (!alive.expired() && HasFocus()) Press();
}

// --- CheckBox ---

CheckBox::CheckBox(Form& f, Control* parent, std::string name, Rect r) : Control(f, parent, std::move(name), r) {}

void CheckBox::Toggle() {
  // Greyed becomes ticked: 2 goes to 1, 1 to 0, 0 to 1. The value changes first, so the handler
  // reads the new one.
  value_ = value_ == 1 ? 0 : 1;
  Fire(onClick);
}

void CheckBox::Draw(const Painter& p, bool focused) {
  int fg = TextFg(), bg = BackColor();
  p.Fill(0, 0, Height(), Width(), U' ', fg, bg);
  int bfg = focused ? Bright(bg) : fg;
  p.Put(0, 0, U'[', bfg, bg);
  p.Put(0, 1, value_ == 1 ? U'X' : value_ == 2 ? U'-' : U' ', bfg, bg);
  p.Put(0, 2, U']', bfg, bg);
  p.Caption(0, 4, ParsedCaption(), fg, bg, EffectivelyEnabled() ? App().Colours().accessKey : fg);
  // Only the three cells of the box are marked, not the caption.
  if (focused) p.Highlight(0, 0, 1, 3);
}

void CheckBox::HandleChar(int ascii) {
  if (ascii == ' ') Toggle();
}

void CheckBox::HandleMouseUp(int, int, int, int, bool inside) {
  if (inside) Toggle();
}

void CheckBox::AccessKeyAction() {
  if (!Focusable()) return;
  auto alive = GetForm().AliveToken();
  SetFocus();
  if (!alive.expired() && HasFocus()) Toggle();
}

// --- OptionButton ---

OptionButton::OptionButton(Form& f, Control* parent, std::string name, Rect r)
    : Control(f, parent, std::move(name), r) {
  f.JoinOptions(this);
}

// Buttons belong together when their Parent pointers are equal, so those placed directly on the
// form make one group and each picture box has its own.
std::vector<OptionButton*> OptionButton::Group() const {
  std::vector<OptionButton*> group;
  for (OptionButton* o : GetForm().OptionButtons())
    if (o->Parent() == Parent()) group.push_back(o);
  return group;
}

// The loop clears this button too, so its own value is set last. Passing false leaves the others
// alone, and the group can then have none chosen.
void OptionButton::SetValue(bool v) {
  if (v)
    for (OptionButton* o : Group()) o->value_ = false;
  value_ = v;
}

void OptionButton::Choose() {
  SetValue(true);
  Fire(onClick);
}

void OptionButton::Draw(const Painter& p, bool focused) {
  int fg = TextFg(), bg = BackColor();
  p.Fill(0, 0, Height(), Width(), U' ', fg, bg);
  int bfg = focused ? Bright(bg) : fg;
  p.Put(0, 0, U'(', bfg, bg);
  p.Put(0, 1, value_ ? U'•' : U' ', bfg, bg);
  p.Put(0, 2, U')', bfg, bg);
  p.Caption(0, 4, ParsedCaption(), fg, bg, EffectivelyEnabled() ? App().Colours().accessKey : fg);
  if (focused) p.Highlight(0, 0, 1, 3);
}

bool OptionButton::HandleKey(int keyCode, int shift) {
  if (shift != 0) return false;
  bool back = keyCode == key::Up || keyCode == key::Left;
  bool fwd = keyCode == key::Down || keyCode == key::Right;
  if (!back && !fwd) return false;
  // The group in tab order, of those that can take the focus.
  const std::vector<OptionButton*> all = Group();
  std::vector<OptionButton*> group;
  for (Control* c : GetForm().TabOrder())
    if (auto it = std::find(all.begin(), all.end(), c); it != all.end()) group.push_back(*it);
  auto it = std::find(group.begin(), group.end(), this);
  // The arrow counts as used even when there is nowhere to go, so it is not offered further.
  if (group.size() < 2 || it == group.end()) return true;
  int n = static_cast<int>(group.size());
  int i = static_cast<int>(it - group.begin());
  // Wraps at both ends. With three buttons, going back from the first gives -1 % 3 = -1, then (-1
  // + 3) % 3 = 2, the last; without the added n the index would be negative.
  OptionButton* next = group[static_cast<std::size_t>(((i + (back ? -1 : 1)) % n + n) % n)];
  auto alive = GetForm().AliveToken();
  next->SetFocus();
  if (!alive.expired() && next->HasFocus()) next->Choose();
  return true;
}

void OptionButton::HandleChar(int ascii) {
  if (ascii == ' ') Choose();
}

void OptionButton::HandleMouseUp(int, int, int, int, bool inside) {
  if (inside) Choose();
}

void OptionButton::AccessKeyAction() {
  if (!Focusable()) return;
  auto alive = GetForm().AliveToken();
  SetFocus();
  if (!alive.expired() && HasFocus()) Choose();
}

// --- PictureBox ---

PictureBox::PictureBox(Form& f, Control* parent, std::string name, Rect r) : Control(f, parent, std::move(name), r) {}

// A frame takes one cell on each side: a box of 10 by 40 leaves 8 by 38 starting at 1, 1. Children
// are placed from that corner, so changing the border shifts them.
Rect PictureBox::Inside() const {
  int b = border_ == BorderStyle::None ? 0 : 1;
  return Rect{b, b, Height() - 2 * b, Width() - 2 * b};
}

void PictureBox::Draw(const Painter& p, bool) {
  int fg = ForeColor(), bg = BackColor();
  p.Fill(0, 0, Height(), Width(), U' ', fg, bg);
  // The frame comes before the caption, which overwrites part of the top border.
  p.Frame(0, 0, Height(), Width(), border_, fg, bg);
  if (border_ != BorderStyle::None && !ParsedCaption().text.empty())
    p.Caption(0, 1, ParsedCaption(), fg, bg, App().Colours().accessKey);
}

// --- VScrollBar ---

VScrollBar::VScrollBar(Form& f, Control* parent, std::string name, Rect r) : Control(f, parent, std::move(name), r) {}

// Min may be larger than Max, which turns the bar round. std::clamp needs its bounds in order, so
// they are sorted first.
int VScrollBar::Clamp(int v) const {
  int lo = std::min(min_, max_), hi = std::max(min_, max_);
  return std::clamp(v, lo, hi);
}

// The value is fitted into the new range at once, which can raise onChange: with value 0, a
// minimum of 10 moves it to 10.
void VScrollBar::SetMin(int v) {
  min_ = v;
  SetValue(value_);
}

void VScrollBar::SetMax(int v) {
  max_ = v;
  SetValue(value_);
}

void VScrollBar::SetValue(int v) {
  v = Clamp(v);
  // An unchanged value raises nothing, so a handler that sets the same value again does not call
  // itself endlessly.
  if (v == value_) return;
  value_ = v;
  Fire(onChange);
}

bool VScrollBar::HandleWheel(int lines) {
  if (!EffectivelyEnabled()) return false;
  SetValue(value_ + lines * small_);
  return true;
}

// The thumb moves between the two arrow rows. At height 12 the track has 10 rows; value 50 of
// 0..100 gives 50 * 9 = 450, rounded (900 + 100) / 200 = 5, so row 6. On a reversed bar both num
// and den are negative and the signs cancel. A single track row or an empty range puts it on row
// 1.
int VScrollBar::ThumbRow() const {
  int track = Height() - 2;
  if (track <= 0) return 0;
  if (max_ == min_ || track == 1) return 1;
  long long num = static_cast<long long>(value_ - min_) * (track - 1);
  long long den = max_ - min_;
  long long pos = (num * 2 + den) / (den * 2);  // rounded
  return 1 + static_cast<int>(std::clamp<long long>(pos, 0, track - 1));
}

void VScrollBar::Draw(const Painter& p, bool) {
  const ColourRoles& roles = App().Colours();
  int fg = EffectivelyEnabled() ? roles.scrollBarForeground : roles.disabledText;
  int bg = roles.scrollBarBackground;
  for (int r = 0; r < Height(); ++r)
    for (int c = 0; c < Width(); ++c) p.Put(r, c, U'░', fg, bg);
  if (Height() >= 2) {
    for (int c = 0; c < Width(); ++c) {
      p.Put(0, c, U'▲', fg, bg);
      p.Put(Height() - 1, c, U'▼', fg, bg);
    }
  }
  // Below three rows there is no track, so no thumb is drawn.
  if (Height() >= 3)
    for (int c = 0; c < Width(); ++c) p.Put(ThumbRow(), c, U'■', fg, bg);
}

bool VScrollBar::HandleKey(int keyCode, int shift) {
  if (shift & (kAlt | kCtrl)) return false;
  // The top of the bar stands for Min. When Min is the larger, the step is negated so that Up
  // still moves the thumb up.
  int dir = max_ >= min_ ? 1 : -1;
  switch (keyCode) {
    case key::Up: SetValue(value_ - dir * small_); return true;
    case key::Down: SetValue(value_ + dir * small_); return true;
    case key::PageUp: SetValue(value_ - dir * large_); return true;
    case key::PageDown: SetValue(value_ + dir * large_); return true;
    case key::Home: SetValue(min_); return true;
    case key::End: SetValue(max_); return true;
    default: return false;
  }
}

void VScrollBar::HandleMouseDown(int button, int, int row, int) {
  if (button != 1) return;
  int dir = max_ >= min_ ? 1 : -1;
  // The arrow rows are tested before the thumb, so a press on a one-row bar counts as the upper
  // arrow. In the trough the value moves by a large change towards the press; only a press on the
  // thumb itself starts a drag.
  if (row <= 0)
    SetValue(value_ - dir * small_);
  else if (row >= Height() - 1)
    SetValue(value_ + dir * small_);
  else if (row < ThumbRow())
    SetValue(value_ - dir * large_);
  else if (row > ThumbRow())
    SetValue(value_ + dir * large_);
  else
    dragging_ = true;
}

void VScrollBar::HandleMouseMove(int, int, int row, int) {
  if (!dragging_) return;
  int track = Height() - 2;
  // One track row leaves nothing to drag over, and the division below would be by zero.
  if (track <= 1) return;
  // Rows beyond the ends count as the ends, so pulling past an arrow reaches Min or Max.
  int pos = std::clamp(row - 1, 0, track - 1);
  long long span = max_ - min_;
  long long num = static_cast<long long>(pos) * span;
  // The inverse of ThumbRow, rounded to the nearest value: at height 12 over 0..100, row 6 is
  // position 5, and (1000 + 9) / 18 gives 56. Division truncates towards zero, so a negative
  // product is rounded as a positive one and negated back.
  long long v =
      min_ + (num >= 0 ? (num * 2 + (track - 1)) / (2 * (track - 1)) : -((-num * 2 + (track - 1)) / (2 * (track - 1))));
  SetValue(static_cast<int>(v));
}

// Cleared wherever the release happens; otherwise later moves would go on changing the value.
void VScrollBar::HandleMouseUp(int, int, int, int, bool) { dragging_ = false; }

// --- Timer ---

Timer::Timer(Form& f, Control* parent, std::string name, Rect r) : Control(f, parent, std::move(name), r) {
  SetTabStop(false);
}

void Timer::SetInterval(int ms) {
  interval_ = ms;
  // The new interval counts in full from now, whatever part of the old one had passed.
  Restart();
}

void Timer::SetEnabled(bool e) {
  // The old state is read before the base changes it: enabling a timer that already runs must not
  // push its next tick back.
  bool was = Enabled();
  Control::SetEnabled(e);
  if (e && !was) Restart();
}

void Timer::Restart() { due_ = App().Now() + std::chrono::milliseconds(interval_); }

std::optional<Backend::Clock::time_point> Timer::TickDue() const {
  // An interval of zero or less means no ticks, even while enabled.
  if (!Enabled() || interval_ <= 0) return std::nullopt;
  return due_;
}

void Timer::Tick() {
  // The next tick is counted before the handler runs, so the handler's own time is part of the
  // interval, and an interval it sets stays in force. Counting starts from now, not from the old
  // due time: a 100 ms tick handled at 130 is next due at 230, and missed ticks are not made up.
  Restart();
  Fire(onTimer);
}

}  // namespace vornix::forms
