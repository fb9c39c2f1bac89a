// The text box: one line of text with a caret and a selection.
#include <algorithm>

#include "forms/application.h"
#include "forms/caption.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/painter.h"

namespace vornix::forms {

TextBox::TextBox(Form& f, Control* parent, std::string name, Rect r) : Control(f, parent, std::move(name), r) {
  SetColours(0, 7);
}

std::string TextBox::Text() const { return Utf8(text_); }

// The limit counts code points, not bytes, because the cut is made after the conversion to UTF-32.
// Text too long is cut to fit here, where Replace refuses it whole. Setting the text already held
// returns early, so caret and selection stay and onChange does not fire.
void TextBox::SetText(std::string_view text) {
  std::u32string t = Utf32(text);
  if (maxLength_ > 0 && static_cast<int>(t.size()) > maxLength_) t.resize(static_cast<std::size_t>(maxLength_));
  if (t == text_) return;
  text_ = std::move(t);
  caret_ = selStart_ = 0;
  selLength_ = 0;
  scroll_ = 0;
  Changed();
}

void TextBox::SetSelStart(int s) {
  caret_ = selStart_ = std::clamp(s, 0, static_cast<int>(text_.size()));
  selLength_ = 0;
}

// Counts from selStart_, so the start has to be set first: SetSelStart resets the length to 0.
// With 5 characters and a start of 3, a length of 9 becomes 2.
void TextBox::SetSelLength(int n) {
  selLength_ = std::clamp(n, 0, static_cast<int>(text_.size()) - selStart_);
  caret_ = selStart_ + selLength_;
}

void TextBox::SelectAll() {
  selStart_ = 0;
  selLength_ = static_cast<int>(text_.size());
  caret_ = selLength_;
}

std::string TextBox::SelText() const {
  return Utf8(
      std::u32string_view(text_).substr(static_cast<std::size_t>(selStart_), static_cast<std::size_t>(selLength_)));
}

void TextBox::SetSelText(std::string_view text) { Replace(selStart_, selLength_, Utf32(text)); }

// Typing, deleting and SetSelText all edit through here. The caller passes a range inside the
// text. With "abcd", from 1, count 2 and "xyz", the text becomes "axyzd" and the caret goes to 4,
// just after the inserted part.
void TextBox::Replace(int from, int count, std::u32string_view with) {
  std::u32string t = text_;
  t.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(count), with);
  int caret = from + static_cast<int>(with.size());
  // Leaves before any member is touched, so a refused edit keeps the text, the caret and the
  // selection.
  if (maxLength_ > 0 && static_cast<int>(t.size()) > maxLength_) return;
  bool changed = t != text_;
  text_ = std::move(t);
  caret_ = selStart_ = std::min(caret, static_cast<int>(text_.size()));
  selLength_ = 0;
  // Comes last, so that an onChange handler reads the new text and caret. Replacing characters
  // with the same ones only collapses the selection.
  if (changed) Changed();
}

void TextBox::Changed() { Fire(onChange); }

Rect TextBox::TextArea() const {
  // A box of height 3 and width 10 has its text on row 1, columns 1 to 8, inside the frame. A
  // lower box has no frame and uses its full width.
  if (Height() >= 3) return Rect{Height() / 2, 1, 1, std::max(1, Width() - 2)};
  return Rect{0, 0, 1, Width()};
}

std::optional<CursorState> TextBox::Caret() const {
  Rect a = TextArea();
  int col = caret_ - scroll_;
  if (col < 0 || col >= a.width) return std::nullopt;
  return CursorState{true, a.row, a.col + col};
}

void TextBox::Draw(const Painter& p, bool) {
  int fg = TextFg(), bg = BackColor();
  p.Fill(0, 0, Height(), Width(), U' ', fg, bg);
  if (Height() >= 3) p.Frame(0, 0, Height(), Width(), BorderStyle::Single, fg, bg);
  Rect a = TextArea();
  // Keep the caret in view.
  if (caret_ < scroll_) scroll_ = caret_;
  // Scrolls just far enough to put the caret in the last column: caret 12 in a width of 10 gives
  // scroll_ 3, so the caret shows at column 9.
  if (caret_ >= scroll_ + a.width) scroll_ = caret_ - a.width + 1;
  if (scroll_ > static_cast<int>(text_.size())) scroll_ = 0;
  bool showSel = HasFocus() && selLength_ > 0;
  for (int i = 0; i < a.width; ++i) {
    int k = scroll_ + i;
    if (k >= static_cast<int>(text_.size())) break;
    bool sel = showSel && k >= selStart_ && k < selStart_ + selLength_;
    p.Put(a.row, a.col + i, text_[static_cast<std::size_t>(k)], sel ? bg : fg, sel ? fg : bg);
    if (sel) p.Highlight(a.row, a.col + i, 1, 1);
  }
}

bool TextBox::HandleKey(int keyCode, int shift) {
  if (shift & (kAlt | kCtrl)) return false;
  int n = static_cast<int>(text_.size());
  auto moveTo = [&](int pos) {
    pos = std::clamp(pos, 0, n);
    if (shift & kShift) {
      // The anchor is the end of the selection away from the caret. With selStart_ 2, selLength_ 3
      // and the caret at 5, Shift+Left keeps 2 as the anchor and leaves characters 2 and 3
      // selected.
      int anchor = selLength_ > 0 ? (caret_ == selStart_ ? selStart_ + selLength_ : selStart_) : caret_;
      selStart_ = std::min(anchor, pos);
      selLength_ = std::abs(anchor - pos);
    } else {
      selStart_ = pos;
      selLength_ = 0;
    }
    caret_ = pos;
  };
  switch (keyCode) {
    // Without Shift, an arrow key collapses a selection to its edge on that side instead of
    // stepping from the caret.
    case key::Left: moveTo((selLength_ > 0 && !(shift & kShift)) ? selStart_ : caret_ - 1); return true;
    case key::Right: moveTo((selLength_ > 0 && !(shift & kShift)) ? selStart_ + selLength_ : caret_ + 1); return true;
    case key::Home: moveTo(0); return true;
    case key::End: moveTo(n); return true;
    case key::Delete:
      if (selLength_ > 0)
        Replace(selStart_, selLength_, U"");
      else if (caret_ < n)
        Replace(caret_, 1, U"");
      return true;
    default: return false;
  }
}

void TextBox::HandleChar(int ascii) {
  if (ascii == 8 || ascii == 127) {
    if (selLength_ > 0)
      Replace(selStart_, selLength_, U"");
    else if (caret_ > 0)
      Replace(caret_ - 1, 1, U"");
    return;
  }
  if (ascii < 32) return;
  std::u32string ch(1, static_cast<char32_t>(ascii));
  if (selLength_ > 0) {
    Replace(selStart_, selLength_, ch);
  } else if (!App().InsertMode() && caret_ < static_cast<int>(text_.size())) {
    // Overwriting keeps the length, so it still works in a box filled to maxLength_, where an
    // insertion is refused.
    Replace(caret_, 1, ch);
  } else {
    Replace(caret_, 0, ch);
  }
}

void TextBox::HandleMouseDown(int button, int, int, int col) {
  if (button != 1) return;
  Rect a = TextArea();
  // A click past the end of the text puts the caret after the last character, as SetSelStart
  // clamps the position.
  SetSelStart(scroll_ + col - a.col);
}

}  // namespace vornix::forms
