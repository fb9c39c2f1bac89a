// List boxes and the drive, directory and file lists over the file system.
#include <algorithm>

#include "forms/application.h"
#include "forms/caption.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/painter.h"
#include "platform/files.h"

namespace vornix::forms {

namespace fs = std::filesystem;

namespace {
// Where the directory and file lists start: the working directory, or the
// root when it has gone.
fs::path StartDirectory() {
  const auto cwd = CurrentDirectory();
  return cwd.ok() ? fs::path(*cwd) : fs::path("/");
}

// The directory that `typed` names, relative to `from` unless absolute, each
// component found case-blind. Whether it is a directory that can be read, the
// listing then says.
Result<fs::path, RunTimeError> FindDirectory(const fs::path& from, std::string_view typed) {
  fs::path p(typed);
  if (p.is_relative()) p = from / p;
  // Folding is by text alone, so ".." cancels the name before it without asking the file system.
  p = p.lexically_normal();
  // A path such as "/home/ann/docs/.." normalises to "/home/ann/", with an empty last component,
  // and filesystem::path does not hold that equal to "/home/ann". Taking the parent drops the
  // trailing separator. The root also has no file name and must stay as it is.
  if (!p.has_filename() && p != p.root_path()) p = p.parent_path();
  const auto found = ResolveCaseBlind(p.string());
  if (found.ok()) return fs::path(*found);
  // The caller asked for a directory, so a missing name is reported as a missing path; other
  // errors pass through unchanged.
  if (found.error().number == runtime_error::kFileNotFound) return Fail(RunTimeErrorFor(runtime_error::kPathNotFound));
  return Fail(found.error());
}
}  // namespace

// --- ListBox ---

ListBox::ListBox(Form& f, Control* parent, std::string name, Rect r) : Control(f, parent, std::move(name), r) {
  SetColours(0, 7);
}

// An index that is negative or past the end appends. The view is not scrolled and no handler runs.
void ListBox::AddItem(std::string item, int index) {
  auto text = Utf32(item);
  if (index < 0 || index > ListCount())
    items_.push_back(std::move(text));
  else {
    items_.insert(items_.begin() + index, std::move(text));
    // Keeps the highlight on the same item: with row 2 highlighted, an insert at 1 makes it row 3.
    // With no highlight, -1 is below any valid index and stays.
    if (listIndex_ >= index) ++listIndex_;
  }
}

void ListBox::RemoveItem(int index) {
  if (index < 0 || index >= ListCount()) return;
  items_.erase(items_.begin() + index);
  // Removing the highlighted item leaves nothing highlighted instead of passing the highlight to a
  // neighbour; removing an earlier one shifts the index down with its item. Neither runs a
  // handler.
  if (listIndex_ == index)
    listIndex_ = -1;
  else if (listIndex_ > index)
    --listIndex_;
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

// Writes listIndex_ directly instead of through SetListIndex, so refilling a list runs no handler.
// The index is stored as given: pass a row of the new items, or -1 for none.
void ListBox::SetItems(std::vector<std::string> items, int index) {
  items_.clear();
  for (auto& s : items) items_.push_back(Utf32(s));
  listIndex_ = index;
  top_ = 0;
  ScrollToIndex();
}

void ListBox::SetListIndex(int i) {
  // On an empty list both bounds are -1, so the result is "nothing highlighted".
  i = std::clamp(i, -1, ListCount() - 1);
  // Setting the row that is already highlighted is not a change, so a second click on it fires
  // nothing.
  if (i == listIndex_) return;
  listIndex_ = i;
  ScrollToIndex();
  // Comes last, when index and scroll position agree, because the handler it fires may read or
  // refill the list.
  Highlighted();
}

void ListBox::Highlighted() { Fire(onClick); }

Rect ListBox::ListArea() const {
  // From three rows up there is room for a frame: a 10 by 20 box leaves 8 rows of 18 columns
  // starting at 1, 1. A lower box is all list. Draw tests the same height before it draws the
  // frame, so the two must change together.
  if (Height() >= 3) return Rect{1, 1, Height() - 2, std::max(1, Width() - 2)};
  return Rect{0, 0, Height(), Width()};
}

void ListBox::ScrollToIndex() {
  int rows = ListArea().height;
  // With nothing highlighted the view stays where it is.
  if (listIndex_ < 0 || rows <= 0) return;
  if (listIndex_ < top_) top_ = listIndex_;
  // Scrolls just far enough to put the row last: with 8 rows showing from 0, highlighting row 10
  // gives a top of 3, so rows 3 to 10 show.
  if (listIndex_ >= top_ + rows) top_ = listIndex_ - rows + 1;
}

bool ListBox::HandleWheel(int lines) {
  const int rows = ListArea().height;
  // Stops where the last page is full: 20 items in 8 rows give a top of at most 12, and a list
  // that fits stays at 0. Only the view moves, so the highlighted row can leave it.
  const int top = std::clamp(top_ + lines, 0, std::max(0, ListCount() - rows));
  top_ = top;
  return true;
}

std::optional<CursorState> ListBox::Caret() const {
  Rect a = ListArea();
  int row = listIndex_ < 0 ? 0 : listIndex_ - top_;
  // The wheel can scroll the highlighted row out of view; there is then no caret to show.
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
    // With the focus the row takes the selected-menu colours; without it the list's own two
    // colours are swapped, so the choice stays visible.
    int tfg = sel ? (focused ? roles.selectedMenuItemText : bg) : fg;
    int tbg = sel ? (focused ? roles.selectedMenuItemBackground : fg) : bg;
    p.Fill(a.row + r, a.col, 1, a.width, U' ', tfg, tbg);
    // A long item is cut at the list's edge, not drawn over its border.
    p.Text(a.row + r, a.col,
           std::u32string_view(items_[static_cast<std::size_t>(i)])
               .substr(0, static_cast<std::size_t>(std::max(0, a.width))),
           tfg, tbg);
    if (sel && focused) p.Highlight(a.row + r, a.col, 1, a.width);
  }
  // Marks that more lines lie above or below.
  if (Height() >= 3) {
    if (top_ > 0) p.Put(0, Width() - 2, U'▲', fg, bg);
    if (top_ + a.height < ListCount()) p.Put(Height() - 1, Width() - 2, U'▼', fg, bg);
  }
}

bool ListBox::HandleKey(int keyCode, int shift) {
  // Alt and Ctrl combinations are left unhandled for the caller.
  if (shift & (kAlt | kCtrl)) return false;
  int rows = std::max(1, ListArea().height);
  int n = ListCount();
  // An empty list still takes Up and Down, though they do nothing; other keys are reported as not
  // handled.
  if (n == 0) return keyCode == key::Up || keyCode == key::Down;
  int cur = listIndex_ < 0 ? 0 : listIndex_;
  switch (keyCode) {
    // With nothing highlighted, the first Up or Down lands on row 0 instead of stepping away from
    // it.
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
  // `row` counts from the top of the control, so the frame row comes off: in a framed list
  // scrolled to 5, a press on row 3 means item 5 + 3 - 1 = 7.
  int i = top_ + row - a.row;
  if (row < a.row || row >= a.row + a.height || i >= ListCount()) return;
  SetListIndex(i);
}

void ListBox::HandleMouseMove(int button, int shift, int row, int col) {
  // Dragging with button 1 held moves the highlight as a press would; rows outside the list area
  // are ignored, so a drag does not scroll.
  if (button == 1) HandleMouseDown(button, shift, row, col);
}

// --- DriveListBox ---

DriveListBox::DriveListBox(Form& f, Control* parent, std::string name, Rect r)
    : ListBox(f, parent, std::move(name), r) {
  Rescan();
}

void DriveListBox::Rescan() {
  // The root and the mount points of removable media, as the system lists them.
  std::string cur = Drive();
  // The old drive is found again by its text, since its row may have changed. Row 0 stands if it
  // has gone. The index is set directly, so onChange does not fire.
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
  // No listed drive matched, so the first one is highlighted.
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
  // The mark steps on and wraps: from the last of three drives, (2 + 1) % 3 is 0. The count test
  // keeps the remainder from dividing by zero.
  if (button == 1 && col == Width() - 1 && ListCount() > 0) SetListIndex((listIndex_ + 1) % ListCount());
}

// --- DirListBox ---

DirListBox::DirListBox(Form& f, Control* parent, std::string name, Rect r) : ListBox(f, parent, std::move(name), r) {
  path_ = StartDirectory();
  const auto subs = ListSubdirectories(path_.string());
  // A constructor has no result to report an error in, so an unreadable start directory shows just
  // its chain of parents.
  Show(subs.ok() ? *subs : std::vector<std::string>{});
}

// Fills the rows and paths_ in step, so that paths_[i] is the full path of row i, which ListPath
// relies on. For /home/ann holding docs, the rows are "/", "home", "ann" and "docs", indented by 0
// to 3 blanks; chainLength_ is 3 and row 2 is highlighted.
void DirListBox::Show(const std::vector<std::string>& subdirectories) {
  paths_.clear();
  std::vector<std::string> lines;
  // The chain from the root down to the current directory.
  std::vector<fs::path> chain;
  for (fs::path p = path_;; p = p.parent_path()) {
    chain.push_back(p);
    // The parent of the root is the root itself, so without this test the loop would not end.
    if (p == p.root_path() || p.empty()) break;
  }
  std::reverse(chain.begin(), chain.end());
  int depth = 0;
  for (const auto& p : chain) {
    // The root has an empty file name, so its whole path is shown.
    std::string name = p == p.root_path() ? p.string() : p.filename().string();
    lines.push_back(std::string(static_cast<std::size_t>(depth), ' ') + name);
    paths_.push_back(p);
    ++depth;
  }
  chainLength_ = chain.size();
  for (const auto& s : subdirectories) {
    lines.push_back(std::string(static_cast<std::size_t>(depth), ' ') + s);
    paths_.push_back(path_ / s);
  }
  SetItems(lines, static_cast<int>(chainLength_) - 1);
}

Result<void, RunTimeError> DirListBox::SetPath(std::string_view path) {
  auto dir = FindDirectory(path_, path);
  if (!dir) return Fail(dir.error());
  // Already there: the highlight returns to the current directory, with no new listing and no
  // onChange.
  if (*dir == path_) {
    listIndex_ = CurrentIndex();
    ScrollToIndex();
    return Ok();
  }
  // Read before anything is changed, so a directory that cannot be listed leaves path and rows as
  // they were.
  const auto subs = ListSubdirectories(dir->string());
  if (!subs.ok()) return Fail(subs.error());
  path_ = *dir;
  Show(*subs);
  Fire(onChange);
  return Ok();
}

std::string DirListBox::ListPath(int index) const {
  // With nothing highlighted the index is -1, and the answer is the current directory.
  if (index < 0 || index >= static_cast<int>(paths_.size())) return path_.string();
  return paths_[static_cast<std::size_t>(index)].string();
}

std::string DirListBox::HighlightedPath() const { return ListPath(listIndex_); }

// Moving the highlight leaves path_ alone; Activate is what enters the directory.
void DirListBox::Highlighted() { Fire(onClick); }

// HighlightedPath returns its own string, which lasts through the SetPath call even though Show
// clears paths_ meanwhile.
bool DirListBox::Activate() {
  // A directory that went away or cannot be entered: the list stays where it
  // is.
  if (listIndex_ >= 0 && !SetPath(HighlightedPath())) App().Beep();
  return true;
}

// --- FileListBox ---

FileListBox::FileListBox(Form& f, Control* parent, std::string name, Rect r) : ListBox(f, parent, std::move(name), r) {
  path_ = StartDirectory();
  Rescan();
}

namespace {
// A pattern of nothing but separators lists every file.
std::string_view ListingPattern(std::string_view pattern) {
  // An empty pattern also has no character other than ';', so it lists everything too.
  return pattern.find_first_not_of(';') == std::string_view::npos ? std::string_view("*") : pattern;
}
}  // namespace

void FileListBox::Rescan() {
  auto files = ListFiles(path_.string(), ListingPattern(pattern_));
  // A directory that cannot be read shows as an empty list; SetPath is the call that reports the
  // error.
  SetItems(files.ok() ? std::move(files).value() : std::vector<std::string>{}, -1);
}

Result<void, RunTimeError> FileListBox::SetPath(std::string_view path) {
  auto dir = FindDirectory(path_, path);
  if (!dir) return Fail(dir.error());
  auto files = ListFiles(dir->string(), ListingPattern(pattern_));
  if (!files.ok()) return Fail(files.error());
  // Must be worked out before path_ is overwritten. Naming the same directory again re-reads the
  // files and drops the highlight, but fires no onPathChange.
  const bool moved = *dir != path_;
  path_ = *dir;
  SetItems(std::move(files).value(), -1);
  if (moved) Fire(onPathChange);
  return Ok();
}

void FileListBox::SetPattern(std::string_view pattern) {
  // An unchanged pattern neither re-reads the directory nor fires; call Rescan to refresh.
  if (pattern == pattern_) return;
  pattern_ = std::string(pattern);
  Rescan();
  Fire(onPatternChange);
}

std::string FileListBox::FileName() const { return listIndex_ >= 0 ? List(listIndex_) : std::string(); }

}  // namespace vornix::forms
