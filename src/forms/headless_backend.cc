#include "forms/headless_backend.h"

#include "base/ascii.h"
#include "forms/caption.h"

namespace vornix::forms {

HeadlessBackend::HeadlessBackend() {
  // Start the virtual clock away from the epoch so that "long ago" exists.
  now_ = Clock::time_point(std::chrono::hours(1));
}

void HeadlessBackend::PressKey(int keyCode, int shift) {
  char32_t ch = 0;
  if (!(shift & kAlt)) {
    if (keyCode >= 'A' && keyCode <= 'Z') {
      if (shift & kCtrl)
        ch = static_cast<char32_t>(keyCode - 'A' + 1);
      else
        ch = (shift & kShift) ? static_cast<char32_t>(keyCode) : AsciiLowerChar(static_cast<char32_t>(keyCode));
    } else if (shift & kCtrl) {
      ch = 0;
    } else if (keyCode >= '0' && keyCode <= '9') {
      ch = static_cast<char32_t>(keyCode);
    } else if (keyCode == key::Enter || keyCode == key::Tab || keyCode == key::Backspace || keyCode == key::Escape ||
               keyCode == key::Space) {
      ch = static_cast<char32_t>(keyCode);
    }
  }
  PressKeyWithChar(keyCode, shift, ch);
}

void HeadlessBackend::PressKeyWithChar(int keyCode, int shift, char32_t ch) {
  InputEvent ev;
  ev.type = InputEvent::Type::Key;
  ev.keyCode = keyCode;
  ev.shift = shift;
  ev.ch = ch;
  queue_.push_back({ev, false});
}

void HeadlessBackend::TypeText(std::string_view utf8) {
  for (char32_t c : Utf32(utf8)) {
    if (c >= U'a' && c <= U'z')
      PressKeyWithChar(static_cast<int>(AsciiUpperChar(c)), 0, c);
    else if (c >= U'A' && c <= U'Z')
      PressKeyWithChar(static_cast<int>(c), kShift, c);
    else if (c >= U'0' && c <= U'9')
      PressKeyWithChar(static_cast<int>(c), 0, c);
    else if (c == U' ')
      PressKeyWithChar(key::Space, 0, c);
    else if (c == U'\r' || c == U'\n')
      PressKeyWithChar(key::Enter, 0, 13);
    else if (c == U'\t')
      PressKeyWithChar(key::Tab, 0, 9);
    else if (c == U'\b')
      PressKeyWithChar(key::Backspace, 0, 8);
    else
      PressKeyWithChar(key::CharOnly, 0, c);
  }
}

static InputEvent Mouse(InputEvent::Type t, int row, int col, int button) {
  InputEvent ev;
  ev.type = t;
  ev.row = row;
  ev.col = col;
  ev.button = button;
  return ev;
}

void HeadlessBackend::Click(int row, int col, int button) {
  MouseDown(row, col, button);
  MouseUp(row, col, button);
}

void HeadlessBackend::DoubleClick(int row, int col) {
  Click(row, col);
  queue_.push_back({Mouse(InputEvent::Type::MouseDown, row, col, 1), true});
  MouseUp(row, col);
}

void HeadlessBackend::MouseDown(int row, int col, int button) {
  queue_.push_back({Mouse(InputEvent::Type::MouseDown, row, col, button), false});
}
void HeadlessBackend::MouseUp(int row, int col, int button) {
  queue_.push_back({Mouse(InputEvent::Type::MouseUp, row, col, button), false});
}
void HeadlessBackend::MouseMove(int row, int col, int button) {
  queue_.push_back({Mouse(InputEvent::Type::MouseMove, row, col, button), false});
}
void HeadlessBackend::Wheel(int row, int col, int button) {
  queue_.push_back({Mouse(InputEvent::Type::Wheel, row, col, button), false});
}

void HeadlessBackend::Present(const ScreenGrid& grid, const CursorState& cursor) {
  grid_ = grid;
  cursor_ = cursor;
  ++presents_;
}

std::optional<InputEvent> HeadlessBackend::WaitEvent(std::optional<std::chrono::milliseconds> timeout) {
  if (!queue_.empty()) {
    idleSpent_ = std::chrono::milliseconds(0);
    auto [ev, second] = queue_.front();
    queue_.pop_front();
    if (ev.type == InputEvent::Type::MouseDown) {
      if (!second && ev.row == lastDownRow_ && ev.col == lastDownCol_) now_ += std::chrono::seconds(1);
      lastDownRow_ = ev.row;
      lastDownCol_ = ev.col;
    }
    if (ev.type == InputEvent::Type::MouseDown && ev.button == 1) leftDown_ = true;
    if (ev.type == InputEvent::Type::MouseUp && ev.button == 1) leftDown_ = false;
    return ev;
  }
  if (!idle_.empty()) {
    auto fn = std::move(idle_.front());
    idle_.pop_front();
    fn();
    return std::nullopt;
  }
  if (!timeout) throw HeadlessInputExhausted("no input queued while waiting for " + waitingFor_);
  idleSpent_ += *timeout;
  if (idleSpent_ > idleLimit_)
    throw HeadlessInputExhausted("no input queued while waiting (timers only) for " + waitingFor_);
  now_ += *timeout;
  return std::nullopt;
}

}  // namespace vornix::forms
