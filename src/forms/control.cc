// The common parts: text helpers, the painter, the control base, menu items.
#include <algorithm>

#include <fmt/format.h>

#include "base/ascii.h"
#include "forms/forms.h"

namespace vornix::forms {

Rect Rect::Intersect(const Rect& o) const {
  int r0 = std::max(row, o.row), c0 = std::max(col, o.col);
  int r1 = std::min(row + height, o.row + o.height), c1 = std::min(col + width, o.col + o.width);
  return Rect{r0, c0, std::max(0, r1 - r0), std::max(0, c1 - c0)};
}

std::u32string Utf32(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((c >> 6) != 2) ok = false;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (!ok) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(len);
  }
  return out;
}

std::string Utf8(std::u32string_view s) {
  std::string out;
  for (char32_t c : s) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

AccessCaption ParseCaption(std::string_view caption) {
  AccessCaption out;
  std::u32string in = Utf32(caption);
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] == U'&' && i + 1 < in.size()) {
      if (in[i + 1] == U'&') {
        out.text.push_back(U'&');
        ++i;
        continue;
      }
      if (out.accessPos < 0) {
        out.accessPos = static_cast<int>(out.text.size());
        out.accessKey = AsciiUpperChar(in[i + 1]);
      }
      continue;
    }
    out.text.push_back(in[i]);
  }
  return out;
}

// --- Painter ---

Painter::Painter(ScreenGrid& grid, int originRow, int originCol, Rect clip)
    : grid_(&grid), originRow_(originRow), originCol_(originCol),
      clip_(clip.Intersect(Rect{0, 0, kScreenRows, kScreenCols})) {}

void Painter::Put(int row, int col, char32_t ch, int fg, int bg) const {
  int r = originRow_ + row, c = originCol_ + col;
  if (!clip_.Contains(r, c)) return;
  Cell& cell = grid_->at(r, c);
  cell.ch = ch;
  cell.fg = static_cast<std::uint8_t>(fg & 15);
  cell.bg = static_cast<std::uint8_t>(bg & 15);
  cell.highlight = false;
}

void Painter::Highlight(int row, int col, int height, int width) const {
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c)
      if (clip_.Contains(originRow_ + row + r, originCol_ + col + c))
        grid_->at(originRow_ + row + r, originCol_ + col + c).highlight = true;
}

void Painter::Text(int row, int col, std::u32string_view text, int fg, int bg) const {
  for (std::size_t i = 0; i < text.size(); ++i) Put(row, col + static_cast<int>(i), text[i], fg, bg);
}

int Painter::Caption(int row, int col, const AccessCaption& c, int fg, int bg, int accessFg) const {
  for (std::size_t i = 0; i < c.text.size(); ++i)
    Put(row, col + static_cast<int>(i), c.text[i], static_cast<int>(i) == c.accessPos ? accessFg : fg, bg);
  return static_cast<int>(c.text.size());
}

void Painter::Fill(int row, int col, int height, int width, char32_t ch, int fg, int bg) const {
  // Clipped once, then row by row: every repaint fills the whole screen.
  const Rect area = clip_.Intersect(Rect{originRow_ + row, originCol_ + col, height, width});
  if (area.height <= 0 || area.width <= 0) return;
  Cell cell;
  cell.ch = ch;
  cell.fg = static_cast<std::uint8_t>(fg & 15);
  cell.bg = static_cast<std::uint8_t>(bg & 15);
  for (int r = area.row; r < area.row + area.height; ++r) {
    Cell* first = &grid_->at(r, area.col);
    std::fill(first, first + area.width, cell);
  }
}

void Painter::Frame(int row, int col, int height, int width, BorderStyle style, int fg, int bg) const {
  if (style == BorderStyle::None || height < 2 || width < 2) return;
  bool dbl = style == BorderStyle::Double;
  char32_t h = dbl ? U'═' : U'─', v = dbl ? U'║' : U'│';
  for (int c = 1; c < width - 1; ++c) {
    Put(row, col + c, h, fg, bg);
    Put(row + height - 1, col + c, h, fg, bg);
  }
  for (int r = 1; r < height - 1; ++r) {
    Put(row + r, col, v, fg, bg);
    Put(row + r, col + width - 1, v, fg, bg);
  }
  Put(row, col, dbl ? U'╔' : U'┌', fg, bg);
  Put(row, col + width - 1, dbl ? U'╗' : U'┐', fg, bg);
  Put(row + height - 1, col, dbl ? U'╚' : U'└', fg, bg);
  Put(row + height - 1, col + width - 1, dbl ? U'╝' : U'┘', fg, bg);
}

Painter Painter::Sub(int row, int col, int height, int width) const {
  Rect r{originRow_ + row, originCol_ + col, height, width};
  return Painter(*grid_, r.row, r.col, clip_.Intersect(r));
}

// --- Control ---

Control::Control(Form& form, Control* parent, std::string name, Rect rect)
    : form_(&form), parent_(parent), name_(std::move(name)), rect_(rect) {
  order_ = form.NextOrder();
  tabIndex_ = order_;
}

Control::~Control() = default;

Application& Control::App() const { return form_->App(); }

void Control::Move(int row, int col, int height, int width) { rect_ = {row, col, height, width}; }

void Control::SetVisible(bool v) {
  visible_ = v;
  if (!v) form_->EnsureFocus();
}

void Control::SetEnabled(bool e) {
  enabled_ = e;
  if (!e) form_->EnsureFocus();
}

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
  parsed_ = ParseCaption(caption_);
}

int Control::TextFg() const { return EffectivelyEnabled() ? ForeColor() : App().Colours().disabledText; }

bool Control::Focusable() const { return CanTakeFocus() && EffectivelyVisible() && EffectivelyEnabled(); }

void Control::SetFocus() { form_->SetFocusTo(this); }

bool Control::HasFocus() const { return form_->ActiveControl() == this; }

void Control::Refresh() { App().Refresh(); }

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
  if (Focusable()) SetFocus();
}

// --- Menu items ---

MenuItem::MenuItem(Form& form, MenuItem* parent, std::string name, std::string caption)
    : form_(&form), parent_(parent), name_(std::move(name)) {
  SetCaption(std::move(caption));
}

void MenuItem::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  auto tab = caption_.find('\t');
  parsed_ = ParseCaption(tab == std::string::npos ? std::string_view(caption_) : std::string_view(caption_).substr(0, tab));
}

std::u32string MenuItem::ShortcutText() const {
  auto tab = caption_.find('\t');
  if (tab != std::string::npos) return Utf32(std::string_view(caption_).substr(tab + 1));
  if (shortcutKey_ == 0) return {};
  return ShortcutName(shortcutKey_, shortcutShift_);
}

MenuItem& MenuItem::Add(std::string name, std::string caption, int shortcutKey, int shortcutShift) {
  items_.push_back(std::make_unique<MenuItem>(*form_, this, std::move(name), std::move(caption)));
  items_.back()->SetShortcut(shortcutKey, shortcutShift);
  return *items_.back();
}

MenuItem& MenuItem::AddSeparator(std::string name) { return Add(std::move(name), "-"); }

std::u32string ShortcutName(int keyCode, int shift) {
  std::string s;
  if (shift & kCtrl) s += "Ctrl+";
  if (shift & kAlt) s += "Alt+";
  if (shift & kShift) s += "Shift+";
  if (keyCode >= key::F1 && keyCode <= key::F12) {
    s += fmt::format("F{}", keyCode - key::F1 + 1);
  } else if ((keyCode >= 'A' && keyCode <= 'Z') || (keyCode >= '0' && keyCode <= '9')) {
    s.push_back(static_cast<char>(keyCode));
  } else {
    switch (keyCode) {
      case key::Insert: s += "Ins"; break;
      case key::Delete: s += "Del"; break;
      case key::Home: s += "Home"; break;
      case key::End: s += "End"; break;
      case key::PageUp: s += "PgUp"; break;
      case key::PageDown: s += "PgDn"; break;
      default: s += fmt::format("#{}", keyCode); break;
    }
  }
  return Utf32(s);
}

}  // namespace vornix::forms
