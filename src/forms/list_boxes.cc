// List boxes and the drive, directory and file lists over the file system.
#include <algorithm>
#include <cctype>
#include <system_error>

#include "forms/forms.h"
#include "platform/files.h"

namespace vornix::forms {

namespace fs = std::filesystem;

namespace {
// Where the directory and file lists start: the working directory, or the
// root when it has gone.
fs::path StartDirectory() {
  std::error_code ec;
  fs::path p = fs::current_path(ec);
  return ec ? fs::path("/") : p;
}

bool LessCaseBlind(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) < std::toupper(static_cast<unsigned char>(y));
  });
}
}  // namespace

// --- ListBox ---

ListBox::ListBox(Form& f, Control* parent, std::string name, Rect r) : Control(f, parent, std::move(name), r) {
  SetColours(0, 7);
}

void ListBox::AddItem(std::string item, int index) {
  auto text = Utf32(item);
  if (index < 0 || index > ListCount()) items_.push_back(std::move(text));
  else {
    items_.insert(items_.begin() + index, std::move(text));
    if (listIndex_ >= index) ++listIndex_;
  }
}

void ListBox::RemoveItem(int index) {
  if (index < 0 || index >= ListCount()) return;
  items_.erase(items_.begin() + index);
  if (listIndex_ == index) listIndex_ = -1;
  else if (listIndex_ > index) --listIndex_;
}

void ListBox::Clear() {
  items_.clear();
  listIndex_ = -1;
  top_ = 0;
}

std::string ListBox::List(int i) const {
  if (i < 0 || i >= ListCount()) return {};
  return Utf8(items_[static_cast<std::size_t>(i)]);
}

void ListBox::SetItems(std::vector<std::string> items, int index) {
  items_.clear();
  for (auto& s : items) items_.push_back(Utf32(s));
  listIndex_ = index;
  top_ = 0;
  ScrollToIndex();
}

void ListBox::SetListIndex(int i) {
  i = std::clamp(i, -1, ListCount() - 1);
  if (i == listIndex_) return;
  listIndex_ = i;
  ScrollToIndex();
  Highlighted();
}

void ListBox::Highlighted() { Fire(onClick); }

Rect ListBox::ListArea() const {
  if (Height() >= 3) return Rect{1, 1, Height() - 2, std::max(1, Width() - 2)};
  return Rect{0, 0, Height(), Width()};
}

void ListBox::ScrollToIndex() {
  int rows = ListArea().height;
  if (listIndex_ < 0 || rows <= 0) return;
  if (listIndex_ < top_) top_ = listIndex_;
  if (listIndex_ >= top_ + rows) top_ = listIndex_ - rows + 1;
}

std::optional<CursorState> ListBox::Caret() const {
  Rect a = ListArea();
  int row = listIndex_ < 0 ? 0 : listIndex_ - top_;
  if (row < 0 || row >= a.height) return std::nullopt;
  return CursorState{true, a.row + row, a.col};
}

void ListBox::Draw(const Painter& p, bool focused) {
  int fg = TextFg(), bg = BackColor();
  p.Fill(0, 0, Height(), Width(), U' ', fg, bg);
  if (Height() >= 3) p.Frame(0, 0, Height(), Width(), BorderStyle::Single, fg, bg);
  Rect a = ListArea();
  const ColourRoles& roles = App().Colours();
  for (int r = 0; r < a.height; ++r) {
    int i = top_ + r;
    if (i >= ListCount()) break;
    bool sel = i == listIndex_;
    int tfg = sel ? (focused ? roles.selectedMenuItemText : bg) : fg;
    int tbg = sel ? (focused ? roles.selectedMenuItemBackground : fg) : bg;
    p.Fill(a.row + r, a.col, 1, a.width, U' ', tfg, tbg);
    p.Text(a.row + r, a.col, items_[static_cast<std::size_t>(i)], tfg, tbg);
  }
  // Marks that more lines lie above or below.
  if (Height() >= 3) {
    if (top_ > 0) p.Put(0, Width() - 2, U'▲', fg, bg);
    if (top_ + a.height < ListCount()) p.Put(Height() - 1, Width() - 2, U'▼', fg, bg);
  }
}

bool ListBox::HandleKey(int keyCode, int shift) {
  if (shift & (kAlt | kCtrl)) return false;
  int rows = std::max(1, ListArea().height);
  int n = ListCount();
  if (n == 0) return keyCode == key::Up || keyCode == key::Down;
  int cur = listIndex_ < 0 ? 0 : listIndex_;
  switch (keyCode) {
    case key::Up: SetListIndex(listIndex_ < 0 ? 0 : std::max(0, cur - 1)); return true;
    case key::Down: SetListIndex(listIndex_ < 0 ? 0 : std::min(n - 1, cur + 1)); return true;
    case key::PageUp: SetListIndex(std::max(0, cur - rows)); return true;
    case key::PageDown: SetListIndex(std::min(n - 1, cur + rows)); return true;
    case key::Home: SetListIndex(0); return true;
    case key::End: SetListIndex(n - 1); return true;
    case key::Enter: return listIndex_ >= 0 && Activate();
    default: return false;
  }
}

void ListBox::HandleMouseDown(int button, int, int row, int) {
  if (button != 1) return;
  Rect a = ListArea();
  int i = top_ + row - a.row;
  if (row < a.row || row >= a.row + a.height || i >= ListCount()) return;
  SetListIndex(i);
}

void ListBox::HandleMouseMove(int button, int shift, int row, int col) {
  if (button == 1) HandleMouseDown(button, shift, row, col);
}

// --- DriveListBox ---

DriveListBox::DriveListBox(Form& f, Control* parent, std::string name, Rect r) : ListBox(f, parent, std::move(name), r) {
  Rescan();
}

void DriveListBox::Rescan() {
  // The root and the mount points of removable media, as the system lists them.
  std::string cur = Drive();
  SetItems(ListDrives(), 0);
  for (int i = 0; i < ListCount(); ++i)
    if (List(i) == cur) listIndex_ = i;
}

std::string DriveListBox::Drive() const { return listIndex_ >= 0 ? List(listIndex_) : std::string("/"); }

void DriveListBox::SetDrive(std::string_view path) {
  std::vector<std::string> drives;
  for (int i = 0; i < ListCount(); ++i) drives.push_back(List(i));
  const std::string drive = DriveOf(drives, path);
  for (int i = 0; i < ListCount(); ++i)
    if (List(i) == drive) {
      SetListIndex(i);
      return;
    }
  SetListIndex(0);
}

void DriveListBox::Highlighted() { Fire(onChange); }

void DriveListBox::Draw(const Painter& p, bool focused) {
  if (Height() >= 3) {
    ListBox::Draw(p, focused);
    return;
  }
  // One row: the drive and a ▼ to step through them.
  int fg = TextFg(), bg = BackColor();
  p.Fill(0, 0, 1, Width(), U' ', fg, bg);
  p.Text(0, 0, Utf32(Drive()), fg, bg);
  p.Put(0, Width() - 1, U'▼', bg, fg);
}

bool DriveListBox::HandleKey(int keyCode, int shift) { return ListBox::HandleKey(keyCode, shift); }

void DriveListBox::HandleMouseDown(int button, int shift, int row, int col) {
  if (Height() >= 3) {
    ListBox::HandleMouseDown(button, shift, row, col);
    return;
  }
  if (button == 1 && col == Width() - 1 && ListCount() > 0) SetListIndex((listIndex_ + 1) % ListCount());
}

// --- DirListBox ---

DirListBox::DirListBox(Form& f, Control* parent, std::string name, Rect r) : ListBox(f, parent, std::move(name), r) {
  path_ = StartDirectory();
  Reload();
}

void DirListBox::Reload() {
  paths_.clear();
  std::vector<std::string> lines;
  // The chain from the root down to the current directory.
  std::vector<fs::path> chain;
  for (fs::path p = path_;; p = p.parent_path()) {
    chain.push_back(p);
    if (p == p.root_path() || p.empty()) break;
  }
  std::reverse(chain.begin(), chain.end());
  int depth = 0;
  for (const auto& p : chain) {
    std::string name = p == p.root_path() ? p.string() : p.filename().string();
    lines.push_back(std::string(static_cast<std::size_t>(depth), ' ') + name);
    paths_.push_back(p);
    ++depth;
  }
  chainLength_ = chain.size();
  std::vector<std::string> subs;
  std::error_code ec;
  for (fs::directory_iterator it(path_, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
       it.increment(ec))
    if (it->is_directory(ec)) subs.push_back(it->path().filename().string());
  std::sort(subs.begin(), subs.end(), LessCaseBlind);
  for (const auto& s : subs) {
    lines.push_back(std::string(static_cast<std::size_t>(depth), ' ') + s);
    paths_.push_back(path_ / s);
  }
  SetItems(lines, static_cast<int>(chainLength_) - 1);
}

void DirListBox::SetPath(std::string_view path) {
  fs::path p(path);
  if (p.is_relative()) p = path_ / p;
  p = p.lexically_normal();
  if (p.has_filename() == false && p != p.root_path()) p = p.parent_path();
  std::error_code ec;
  if (!fs::is_directory(p, ec)) {
    throw fs::filesystem_error("not a directory", p, ec ? ec : std::make_error_code(std::errc::no_such_file_or_directory));
  }
  if (p == path_) {
    listIndex_ = CurrentIndex();
    ScrollToIndex();
    return;
  }
  path_ = p;
  Reload();
  Fire(onChange);
}

std::string DirListBox::ListPath(int index) const {
  if (index < 0 || index >= static_cast<int>(paths_.size())) return path_.string();
  return paths_[static_cast<std::size_t>(index)].string();
}

std::string DirListBox::HighlightedPath() const { return ListPath(listIndex_); }

void DirListBox::Highlighted() { Fire(onClick); }

bool DirListBox::Activate() {
  if (listIndex_ < 0) return true;
  // A directory that went away or cannot be entered: the list stays where it
  // is (an exception here would leave the event loop).
  try {
    SetPath(HighlightedPath());
  } catch (const fs::filesystem_error&) {
    App().Beep();
  }
  return true;
}

// --- FileListBox ---

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  auto up = [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); };
  std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || up(pattern[p]) == up(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  if (p == pattern.size()) return true;
  // "*.*" also matches names without a dot, as on DOS.
  return pattern.substr(p) == ".*";
}

FileListBox::FileListBox(Form& f, Control* parent, std::string name, Rect r) : ListBox(f, parent, std::move(name), r) {
  path_ = StartDirectory();
  Rescan();
}

void FileListBox::Rescan() {
  std::vector<std::string> pats;
  std::size_t start = 0;
  for (;;) {
    auto semi = pattern_.find(';', start);
    std::string one = pattern_.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
    if (!one.empty()) pats.push_back(one);
    if (semi == std::string::npos) break;
    start = semi + 1;
  }
  if (pats.empty()) pats.push_back("*");
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(path_, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string n = it->path().filename().string();
    for (const auto& pat : pats)
      if (WildcardMatch(pat, n)) {
        names.push_back(n);
        break;
      }
  }
  std::sort(names.begin(), names.end(), LessCaseBlind);
  SetItems(names, -1);
}

void FileListBox::SetPath(std::string_view path) {
  fs::path p(path);
  if (p.is_relative()) p = path_ / p;
  p = p.lexically_normal();
  if (!p.has_filename() && p != p.root_path()) p = p.parent_path();
  std::error_code ec;
  if (!fs::is_directory(p, ec))
    throw fs::filesystem_error("not a directory", p, ec ? ec : std::make_error_code(std::errc::no_such_file_or_directory));
  if (p == path_) {
    Rescan();
    return;
  }
  path_ = p;
  Rescan();
  Fire(onPathChange);
}

void FileListBox::SetPattern(std::string_view pattern) {
  if (pattern == pattern_) return;
  pattern_ = std::string(pattern);
  Rescan();
  Fire(onPatternChange);
}

std::string FileListBox::FileName() const { return listIndex_ >= 0 ? List(listIndex_) : std::string(); }

}  // namespace vornix::forms
