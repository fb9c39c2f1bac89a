#include "forms/terminal_output.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <cwchar>

#include "forms/cp437.h"
#include "forms/terminal_backend.h"
#include "forms/terminal_colors.h"
#include "forms/terminal_curses.h"
#include "forms/terminal_diff.h"

namespace vornix::forms {

namespace {

// Unchanged cells between two changes that are rewritten rather than skipped:
// a few cells cost less than a cursor move.
constexpr int kJoinGap = 8;

std::string Parameterized(const std::string& cap, int a, int b = 0) {
  if (cap.empty()) return {};
  const char* s = tiparm(cap.c_str(), a, b);
  return s != nullptr ? std::string(s) : std::string();
}

void AppendDecimal(std::string& out, int n) {
  char digits[12];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0 && count < 12);
  while (count > 0) out += digits[--count];
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string TerminfoString(const char* name) {
  char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  std::string out;
  for (const char* p = s; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

TerminalWriter::TerminalWriter(bool utf8, int colours) : utf8_(utf8), colours_(colours) {
  out_.reserve(16384);  // a full frame of line drawing and colours
  sgr0_ = TerminfoString("sgr0");
  bold_ = TerminfoString("bold");
  rev_ = TerminfoString("rev");
  smacs_ = TerminfoString("smacs");
  rmacs_ = TerminfoString("rmacs");
  civis_ = TerminfoString("civis");
  cnorm_ = TerminfoString("cnorm");
  clear_ = TerminfoString("clear");
  cup_ = TerminfoString("cup");
  rmam_ = TerminfoString("rmam");
  smam_ = TerminfoString("smam");
  sgr0EndsAcs_ = rmacs_.empty() || sgr0_.find(rmacs_) != std::string::npos;
  ansiCup_ = cup_ == "\033[%i%p1%d;%p2%dH";
  autoMargins_ = tigetflag("am") > 0;
  eatsNewline_ = tigetflag("xenl") > 0;
  if (colours_ > 0) {
    // setaf numbers colours as ANSI does, which is what curses' COLOR_*
    // are; the older setf numbers them the other way round (blue 1, red 4).
    const std::string setaf = TerminfoString("setaf"), setab = TerminfoString("setab");
    const std::string setf = TerminfoString("setf"), setb = TerminfoString("setb");
    for (int c = 0; c < 16 && c < colours_; ++c) {
      const int swapped = (c & ~5) | ((c & 1) << 2) | ((c & 4) >> 2);
      setaf_[static_cast<std::size_t>(c)] = setaf.empty() ? Parameterized(setf, swapped) : Parameterized(setaf, c);
      setab_[static_cast<std::size_t>(c)] = setab.empty() ? Parameterized(setb, swapped) : Parameterized(setab, c);
    }
  }
  // acsc: pairs of a VT100 letter and what this terminal draws it with.
  const std::string acsc = TerminfoString("acsc");
  if (!smacs_.empty())
    for (std::size_t i = 0; i + 1 < acsc.size(); i += 2) {
      const auto letter = static_cast<unsigned char>(acsc[i]);
      if (letter < acsMap_.size()) acsMap_[letter] = acsc[i + 1];
    }
}

void TerminalWriter::Forget() {
  styleKnown_ = false;
  currentKey_ = SIZE_MAX;
  line_ = col_ = -1;
  cursorShown_ = -1;
}

const TerminalWriter::Style& TerminalWriter::StyleOf(std::size_t key, const Cell& cell, bool acs) {
  const int fg = cell.fg & 15, bg = cell.bg & 15;
  if (styleReady_[key]) return styles_[key];
  styleReady_[key] = true;
  Style& s = styles_[key];
  s.acs = acs;
  if (colours_ > 0) {
    const TerminalColors tc = MapDosColors(fg, bg, colours_);
    s.fg = tc.fg;
    s.bg = tc.bg;
    s.bold = tc.bold;
  } else {
    // No colours: the text plain, the highlight (the focus, the menu item
    // and list line under the bar) in reverse video, bright text bold. Dark
    // grey is the disabled colour: never bold.
    s.reverse = cell.highlight;
    s.bold = (fg & 8) != 0 && fg != 8;
  }
  return s;
}

void TerminalWriter::SetStyle(const Style& s) {
  currentKey_ = SIZE_MAX;
  if (styleKnown_ && s == current_) return;
  // Attributes go off only all at once.
  if (!styleKnown_ || (current_.bold && !s.bold) || (current_.reverse && !s.reverse)) {
    out_ += sgr0_;
    if (!sgr0EndsAcs_) out_ += rmacs_;
    current_ = Style{};
    currentKey_ = SIZE_MAX;
    styleKnown_ = true;
  }
  if (s.bold && !current_.bold) out_ += bold_;
  if (s.reverse && !current_.reverse) out_ += rev_;
  if (s.fg >= 0 && s.fg != current_.fg) out_ += setaf_[static_cast<std::size_t>(s.fg)];
  if (s.bg >= 0 && s.bg != current_.bg) out_ += setab_[static_cast<std::size_t>(s.bg)];
  if (s.acs != current_.acs) out_ += s.acs ? smacs_ : rmacs_;
  current_ = s;
}

void TerminalWriter::MoveTo(int line, int col) {
  if (line == line_ && col == col_) return;
  if (ansiCup_) {
    out_ += "\033[";
    AppendDecimal(out_, line + 1);
    out_ += ';';
    AppendDecimal(out_, col + 1);
    out_ += 'H';
  } else {
    out_ += Parameterized(cup_, line, col);
  }
  line_ = line;
  col_ = col;
}

const TerminalWriter::Glyph& TerminalWriter::GlyphOf(char32_t ch) {
  Glyph& g = glyphs_[ch & 0xFF];
  if (g.known && g.ch == ch) return g;
  g = Glyph{};
  g.ch = ch;
  g.known = true;
  std::string bytes;
  if (ch >= 0x20 && ch < 0x7F) {
    bytes = static_cast<char>(ch);
  } else if (utf8_ && ch >= 0xA0 && ::wcwidth(static_cast<wchar_t>(ch)) == 1) {
    AppendUtf8(bytes, ch);
  } else {
    const GlyphFallback fb = FallbackFor(ch);
    const auto letter = static_cast<unsigned char>(fb.acs);
    if (fb.acs != 0 && !utf8_ && letter < acsMap_.size() && acsMap_[letter] != 0) {
      g.acs = true;
      bytes = acsMap_[letter];
    } else {
      bytes = fb.ascii;
    }
  }
  g.length = static_cast<std::uint8_t>(std::min<std::size_t>(bytes.size(), sizeof g.bytes));
  std::copy_n(bytes.data(), g.length, g.bytes);
  return g;
}

void TerminalWriter::Clear() {
  // With the attributes off, or the clear fills with the last background.
  out_ += sgr0_;
  if (!sgr0EndsAcs_) out_ += rmacs_;
  current_ = Style{};
  currentKey_ = SIZE_MAX;
  styleKnown_ = true;
  out_ += clear_;
  line_ = col_ = 0;
}

void TerminalWriter::Cells(const ScreenGrid& grid, int row, int col, int length, int line) {
  // The characters of a run go out together: one append for each change of
  // attribute or position, not one for each cell.
  std::array<char, kScreenCols * sizeof(Glyph::bytes)> text;
  std::size_t pending = 0;
  const auto flush = [&] {
    out_.append(text.data(), pending);
    pending = 0;
  };
  const bool lastLine = autoMargins_ && line == rows_ - 1;
  for (int i = 0; i < length; ++i) {
    const Cell& cell = grid.at(row, col + i);
    const char32_t ch = cell.ch;
    const Glyph& cached = glyphs_[ch & 0xFF];
    const Glyph& g = cached.known && cached.ch == ch ? cached : GlyphOf(ch);
    const int at = col + i;
    // The terminal's last cell: with automatic margins, writing it would
    // scroll the terminal, unless the margins can be turned off meanwhile or
    // it keeps the cursor there.
    const bool last = lastLine && at == cols_ - 1;
    if (last && rmam_.empty() && !eatsNewline_) continue;
    if (at != col_ || line != line_) {
      flush();
      MoveTo(line, at);
    }
    const std::size_t key = static_cast<std::size_t>(
        (((cell.fg & 15) * 16 + (cell.bg & 15)) * 2 + (cell.highlight ? 1 : 0)) * 2 + (g.acs ? 1 : 0));
    if (key != currentKey_ || !styleKnown_) {
      flush();
      SetStyle(StyleOf(key, cell, g.acs));
      currentKey_ = key;
    }
    if (last && !eatsNewline_) {
      flush();
      out_ += rmam_;
      out_.append(g.bytes, g.length);
      out_ += smam_;
    } else {
      std::copy_n(g.bytes, sizeof g.bytes, text.data() + pending);
      pending += g.length;
    }
    ++col_;
    if (col_ >= cols_) line_ = col_ = -1;  // wrapped, or about to: not known
  }
  flush();
}

void TerminalWriter::Cursor(bool visible, int line, int col) {
  if (visible) MoveTo(line, col);
  const int shown = visible ? 1 : 0;
  if (shown != cursorShown_) {
    out_ += visible ? cnorm_ : civis_;
    cursorShown_ = shown;
  }
}

void TerminalWriter::Flush(int fd) {
  if (styleKnown_ && !(current_ == Style{})) {
    out_ += sgr0_;
    if (current_.acs && !sgr0EndsAcs_) out_ += rmacs_;
    current_ = Style{};
    currentKey_ = SIZE_MAX;
  }
  std::size_t done = 0;
  while (done < out_.size()) {
    const ssize_t n = ::write(fd, out_.data() + done, out_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  out_.clear();
}

// --- the backend's output ---

int TerminalBackend::ViewTopFor(const CursorState& cursor) const {
  if (viewRows_ >= kScreenRows) return 0;
  // One line short: the view shows lines 1 to 24 unless what must show
  // whole reaches the last line (and, one line lower, still shows whole).
  const bool reachesLast = cursor.keepBottom >= cursor.keepTop && cursor.keepBottom >= viewRows_;
  return reachesLast && cursor.keepTop >= kScreenRows - viewRows_ ? kScreenRows - viewRows_ : 0;
}

void TerminalBackend::Repaint(const ScreenGrid& grid, bool all) {
  TerminalWriter& w = *writer_;
  if (all) {
    // Over whatever the terminal showed: the notice, the shell, a larger
    // terminal's other lines.
    w.Clear();
    for (int row = viewTop_; row < viewTop_ + viewRows_; ++row) w.Cells(grid, row, 0, kScreenCols, row - viewTop_);
    last_ = grid;
    return;
  }
  for (const CellRun& run : ChangedRuns(last_, grid, kJoinGap)) {
    // A line outside the view is kept all the same: moving the view redraws all.
    if (run.row >= viewTop_ && run.row < viewTop_ + viewRows_)
      w.Cells(grid, run.row, run.col, run.length, run.row - viewTop_);
    const Cell* from = &grid.at(run.row, run.col);
    std::copy(from, from + run.length, &last_.at(run.row, run.col));
  }
}

void TerminalBackend::Present(const ScreenGrid& grid, const CursorState& cursor) {
  if (suspended_ || tooSmall_) {
    last_ = grid;
    lastCursor_ = cursor;
    havePresented_ = true;
    return;  // shown on Resume, or once the terminal is large enough
  }
  if (!cursesUp_) {
    // Curses sets the terminal up at its first update (the alternate
    // screen, the keypad); it draws nothing of its own after that, and its
    // screen is blank, so nothing is copied into the update.
    doupdate();
    cursesUp_ = true;
    writer_->Forget();
    fullRepaint_ = true;
  }
  const int top = ViewTopFor(cursor);
  if (top != viewTop_) {
    viewTop_ = top;
    fullRepaint_ = true;
  }
  Repaint(grid, fullRepaint_ || !havePresented_);  // and keeps what it wrote
  lastCursor_ = cursor;
  havePresented_ = true;
  fullRepaint_ = false;
  const bool show = cursor.visible && cursor.row >= viewTop_ && cursor.row < viewTop_ + viewRows_ && cursor.col >= 0 &&
                    cursor.col < kScreenCols;
  writer_->Cursor(show, cursor.row - viewTop_, cursor.col);
  writer_->Flush(fileno(options_.out != nullptr ? options_.out : stdout));
}

}  // namespace vornix::forms
