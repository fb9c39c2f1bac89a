/*
 * Builds a modal file dialog whose lists, name box and labels follow one another through event
 * handlers, and turns what they show into one full path. A directory change starts at Dir1: its
 * handler moves File1, whose path change then sets Drive1 and hands the path back to Dir1. The
 * handlers share state().nameSource, the control that last supplied the name, and DecideAccept
 * reads it to choose where the path comes from. Accept acts on that decision and is the one place
 * that sets hexFileName and accepted_, which Run returns once the form is gone.
 */
#include "ui/file_dialog.h"

#include <sys/stat.h>

#include <fmt/format.h>

#include "base/ascii.h"
#include "hexfile/hex_outcome.h"
#include "platform/files.h"
#include "ui/dialog_controls.h"
#include "ui/main_window.h"
#include "ui/memory_pages.h"
#include "ui/run_time_error.h"

namespace vornix::ui {

namespace {

constexpr int kLowToneHz = 100;
constexpr double kLowToneTicks = 3;

bool Contains(std::string_view s, std::string_view what) { return s.find(what) != std::string_view::npos; }

// An empty directory becomes "/" and the root stays "/", so a name can be appended directly: "/a"
// gives "/a/" and then "/a/x".
std::string WithSeparator(std::string_view directory) {
  std::string dir(directory);
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

// Strips all trailing slashes, so the root comes back empty. Callers add their own "/", which
// makes "/x" for a file in the root, not "//x".
std::string WithoutSeparator(std::string_view directory) {
  std::string dir(directory);
  while (!dir.empty() && dir.back() == '/') dir.pop_back();
  return dir;
}

// A directory that is not there is "Path not found", whatever part is missing.
RunTimeError DirectoryError(RunTimeError error) {
  if (error.number == runtime_error::kFileNotFound) return RunTimeErrorFor(runtime_error::kPathNotFound);
  return error;
}

}  // namespace

std::string FileSizeText(std::uint64_t size) {
  std::string digits = std::to_string(size);
  // Commas go in from right to left, so an insertion never shifts a position still to come:
  // "1234567" becomes "1234,567" at i = 4 and "1,234,567" at i = 1. The size is cast to int
  // because with three digits or fewer i starts at zero or below and the loop must not run.
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<std::size_t>(i), ",");
  return digits;
}

std::string FileDateText(int year, int month, int day) {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // A month outside 1 to 12 gives an empty name instead of an index past the table; the day and
  // year are still printed.
  const char* name = month >= 1 && month <= 12 ? kMonths[month - 1] : "";
  return fmt::format("{} {:02}, {:04}", name, day, year);
}

std::string FileTimeText(int hour, int minute) {
  // Takes a 24-hour value. Hours 0 and 12 both show as 12, told apart by AM and PM: 0:05 gives
  // "12:05 AM" and 13:05 gives " 1:05 PM".
  const int twelve = hour % 12 == 0 ? 12 : hour % 12;
  return fmt::format("{:>2}:{:02} {}", twelve, minute, hour < 12 ? "AM" : "PM");
}

bool RejectedNameCharacter(int ch) {
  // "/" separates directories here, so it is typed freely; the backslash,
  // a DOS habit that would end up inside a file name, takes its place.
  switch (ch) {
    // clang-format off
    case '"': case '+': case ',': case '\\': case ';': case '<': case '=': case '>':
    case '[': case ']': case '|':
      // clang-format on
      return true;
    // A blank passes here; inside a longer name it is refused later, by DecideAccept. Control
    // codes such as backspace pass too, so editing keys keep working.
    default: return false;
  }
}

// Touches no control and shows no message, so the outcome depends on the arguments and isDirectory
// alone. The name box is tested first whatever the source is, even when the path is then built
// from a list. With directory "/a", a typed "prog" that is no directory ends as "/a/prog.HEX".
AcceptDecision DecideAccept(std::string_view nameBox, NameSource source, std::string_view directory,
                            std::string_view highlightedFile, std::string_view hexFileName,
                            const std::function<bool(const std::string&)>& isDirectory) {
  using Kind = AcceptDecision::Kind;
  // The lone blank has to be caught before the next test, which would report it as an illegal name
  // instead of ending quietly.
  if (nameBox.empty() || nameBox == " ") return {Kind::Stop, {}};
  if (Contains(nameBox, " ")) return {Kind::IllegalFilename, {}};
  // The comparison is in capitals, as File1's pattern handler keeps the pattern. A typed "*.hex"
  // gets past it and is stopped by the star test at the end.
  if (Contains(nameBox, "*.HEX")) return {Kind::Stop, {}};
  std::string candidate;
  switch (source) {
    case NameSource::FileList: candidate = WithSeparator(directory) + std::string(highlightedFile); break;
    case NameSource::NameBox: {
      // The name keeps the case it was typed in: of prog.hex and PROG.HEX in
      // one directory, the one typed is the one opened.
      candidate = std::string(nameBox);
      const bool absolute = nameBox.front() == '/';
      // An absolute path without the extension is taken for a directory without asking
      // isDirectory. MoveLists checks it afterwards and reports "Path not found" if it is none.
      if (!Contains(AsciiUpper(candidate), ".HEX") && absolute) return {Kind::MoveLists, std::string(nameBox)};
      if (!absolute) {
        // The name of a directory within the one shown opens it, where the
        // name would otherwise stand for a file that is not there.
        const std::string typed = WithoutSeparator(directory) + "/" + std::string(nameBox);
        if (!Contains(AsciiUpper(candidate), ".HEX") && isDirectory && isDirectory(typed))
          return {Kind::MoveLists, typed};
        candidate = WithoutSeparator(directory) + "/" + candidate;
      }
      break;
    }
    // With the drive or directory list as the last source, the box's text was only tested above,
    // and the path comes from the file already current.
    default: candidate = std::string(hexFileName); break;
  }
  // The test ignores case, so "prog.hex" stays as typed, while "prog" becomes "prog.HEX" and
  // "prog.bin" becomes "prog.bin.HEX".
  if (!Contains(AsciiUpper(candidate), ".HEX")) candidate += ".HEX";
  // Catches wildcards other than the stock pattern: "AB*" has become "/a/AB*.HEX" by now and must
  // not be taken for a file.
  if (Contains(candidate, "*")) return {Kind::Stop, {}};
  return {Kind::Accept, candidate};
}

// The mode is read here, so it must be set before the dialog is constructed. Initial texts and
// lists are set before the handlers are assigned, so they leave nameSource alone. The handlers
// capture this, which is why the object has to stay at one address while the form can raise
// events.
FileDialog::FileDialog(MainWindow& mainWindow) : mf(mainWindow), form(mainWindow.app, "MB", 1, 8, 22, 62) {
  form.SetCaption(state().mode == FileDialogMode::Open ? "Open" : "Save As");
  form.SetColours(7, 7);
  Label1 = &AddLabel(form, "Label1", "File &Name:", 2, 2, 11);
  Text1 = &form.Add<forms::TextBox>("Text1", 1, 13, 3, 31);
  Text1->SetText("*.HEX");
  Command1 = &form.Add<forms::CommandButton>("Command1", 1, 46, 3, 10);
  Command1->SetCaption("OK");
  Command1->SetDefault(true);
  Label4 = &AddLabel(form, "Label4", "", 4, 2, 58);
  Label4->SetColours(7, 1);
  Command2 = &form.Add<forms::CommandButton>("Command2", 5, 46, 3, 10);
  Command2->SetCaption("CANCEL");
  Command2->SetCancel(true);
  Label2 = &AddLabel(form, "Label2", "&Files:", 6, 3, 6);
  File1 = &form.Add<forms::FileListBox>("File1", 7, 2, 11, 16);
  File1->SetPattern("*.HEX");
  Label3 = &AddLabel(form, "Label3", "&Directories:", 7, 20, 12);
  Dir1 = &form.Add<forms::DirListBox>("Dir1", 8, 19, 10, 18);
  Label6 = &AddLabel(form, "Label6", "Dri&ves:", 8, 38, 13);
  Drive1 = &form.Add<forms::DriveListBox>("Drive1", 9, 38, 1, 20);
  Drive1->SetDrive(Dir1->Path());
  Check1 = &form.Add<forms::CheckBox>("Check1", 17, 39, 1, 17);
  Check1->SetCaption("&Remember Path");
  lblFilename = &AddLabel(form, "lblFilename", "", 18, 4, 12);
  lblFileSize = &AddLabel(form, "lblFileSize", "", 18, 18, 9);
  lblFileDate = &AddLabel(form, "lblFileDate", "", 19, 4, 12);
  lblFileTime = &AddLabel(form, "lblFileTime", "", 19, 18, 9);
  for (forms::Label* l : {lblFilename, lblFileSize, lblFileDate, lblFileTime}) l->SetColours(7, 1);
  for (forms::Label* l : {lblFileSize, lblFileDate, lblFileTime}) l->SetAlignment(forms::Align::Right);
  // The form's grey would hide grey text: the plain captions are black on it.
  for (forms::Control* c : std::initializer_list<forms::Control*>{Label1, Label2, Label3, Label6, Check1})
    c->SetColours(0, 7);

  form.onLoad = [this] {
    Label4->SetCaption(DoubleAmpersands(Dir1->Path()));
    Text1->SelectAll();
    Check1->SetValue(state().rememberPath ? 1 : 0);
    // An unticked box or an empty stored directory leaves the lists where they started. A stored
    // directory that can no longer be entered is reported, and the dialog still opens.
    if (Check1->Value() == 1 && !state().lastDialogDirectory.empty()) {
      const auto moved = MoveLists(state().lastDialogDirectory);
      if (!moved.ok()) {
        mf.app.Beep();
        ShowRunTimeError(mf.app, moved.error());
      }
    }
  };

  Drive1->onChange = [this] {
    // The drive's current directory is the one the list shows while it is
    // on that drive, so choosing the same drive again does not move it.
    std::vector<std::string> drives;
    for (int i = 0; i < Drive1->ListCount(); ++i) drives.push_back(Drive1->List(i));
    if (DriveOf(drives, Dir1->Path()) != Drive1->Drive()) {
      const auto moved = MoveLists(Drive1->Drive());
      if (!moved.ok()) {
        ShowRunTimeError(mf.app, moved.error());
        // Puts the drive list back in step with the directory list, which did not move. Should
        // this raise the change again, the test above finds the same drive and no second move is
        // tried.
        Drive1->SetDrive(Dir1->Path());
        return;
      }
    }
    // Set after the move, because Dir1's change handler has just recorded Directory as the source.
    state().nameSource = NameSource::Drive;
  };

  Dir1->onChange = [this] {
    // The directory list has just entered this directory; should the file
    // list fail to, it keeps what it showed.
    (void)File1->SetPath(Dir1->Path());
    Label4->SetCaption(DoubleAmpersands(Dir1->Path()));
    // Recorded whether or not Remember Path is ticked; the tick only decides whether the next load
    // uses it.
    state().lastDialogDirectory = Dir1->Path();
    Text1->SetText(File1->Pattern());
    Text1->SelectAll();
    // Follows the SetText above, since Text1's change handler records NameBox as the source.
    state().nameSource = NameSource::Directory;
    ClearInformation();
  };
  Dir1->onClick = [this] {
    Text1->SetText(File1->Pattern());
    Text1->SelectAll();
  };
  Dir1->onMouseMove = [this](int button, int, int, int) {
    if (button == 1) Dir1->onClick();
  };
  // A highlighted file's name takes precedence over typed text. Without one, typed text stays and
  // only an empty box gets the pattern.
  Dir1->onGotFocus = [this] {
    if (!File1->FileName().empty())
      Text1->SetText(File1->FileName());
    else if (Text1->Text().empty())
      Text1->SetText(File1->Pattern());
    Text1->SelectAll();
  };

  File1->onClick = [this] { FileInformation(); };
  File1->onDblClick = [this] { Accept(); };
  File1->onGotFocus = [this] {
    if (!File1->FileName().empty()) Text1->SetText(File1->FileName());
  };
  File1->onPathChange = [this] {
    Drive1->SetDrive(File1->Path());
    // The directory list is where the file list came from: it can only fail
    // if the directory went away, and then it stays where it is.
    (void)Dir1->SetPath(File1->Path());
    if (File1->ListCount() == 0) ClearInformation();
  };
  // Upper-casing a pattern already in capitals gives the same text, so a second round through this
  // handler settles.
  File1->onPatternChange = [this] { File1->SetPattern(AsciiUpper(File1->Pattern())); };

  Text1->onChange = [this] {
    state().nameSource = NameSource::NameBox;
    if (Text1->Text() == " ") {
      Text1->SetText("");
      Text1->SetSelStart(0);
    }
  };
  Text1->onGotFocus = [this] {
    state().nameSource = NameSource::NameBox;
    // With the left button down the focus came from a click, and selecting everything would
    // override the caret position it sets.
    if (!mf.app.LeftButtonDown()) Text1->SelectAll();
  };
  Text1->onKeyPress = [this](int& ch) {
    if (!RejectedNameCharacter(ch)) return;
    // Written back through the reference, so the refused key never reaches the box.
    ch = 0;
    mf.app.Tone(kLowToneHz, kLowToneTicks);
  };

  Check1->onClick = [this] { state().rememberPath = Check1->Value() == 1; };
  Command1->onClick = [this] { Accept(); };
  Command2->onClick = [this] { form.Unload(); };
}

FileDialogState& FileDialog::state() const { return mf.window.fileDialog; }

bool FileDialog::Run() {
  accepted_ = false;
  form.Load();
  form.ShowModal();
  return accepted_;
}

void FileDialog::ClearInformation() {
  for (forms::Label* l : {lblFilename, lblFileSize, lblFileDate, lblFileTime}) l->SetCaption("");
}

// Every check comes before Dir1 is touched, so a path that fails them leaves the lists, labels and
// lastDialogDirectory as they were.
Result<void, RunTimeError> FileDialog::MoveLists(std::string_view path) {
  const auto found = ResolveCaseBlind(path);
  if (!found.ok()) return Fail(DirectoryError(found.error()));
  struct stat st {};
  // ResolveCaseBlind may also find a plain file, which the directory list cannot enter, so the
  // type is checked here.
  if (::stat(found->c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return Fail(RunTimeErrorFor(runtime_error::kPathNotFound));
  // From here on only the resolved copy is used: path may view lastDialogDirectory, which Dir1's
  // change handler rewrites during this call.
  if (auto moved = Dir1->SetPath(*found); !moved) return Fail(DirectoryError(moved.error()));
  return Ok();
}

void FileDialog::FileInformation() {
  const std::string name = File1->FileName();
  Text1->SetText(name);
  const std::string candidate = WithSeparator(Dir1->Path()) + name;
  if (name.empty()) {
    Text1->SetText(File1->Pattern());
    Text1->SelectAll();
    return;
  }
  const auto info = GetFileInfo(candidate);
  if (!info.ok()) {
    ClearInformation();
    mf.app.Beep();
    // Other errors, such as a refused access, only beep; in each case the labels are already
    // cleared, so no earlier file's data stays beside this name.
    if (info.error().number == runtime_error::kFileNotFound)
      mf.app.MessageBox(std::string("Incorrect path or File does not exist") + kNewline + candidate,
                        forms::MsgButtons::Ok, "ERROR");
    return;
  }
  lblFilename->SetCaption(DoubleAmpersands(name));
  lblFileSize->SetCaption(FileSizeText(info->size));
  lblFileDate->SetCaption(FileDateText(info->year, info->month, info->day));
  lblFileTime->SetCaption(FileTimeText(info->hour, info->minute));
  // Must come after the SetText above, whose change handler records NameBox; otherwise Accept
  // would use the box's text instead of the highlighted file.
  state().nameSource = NameSource::FileList;
}

void FileDialog::Accept() {
  // OK on a highlighted directory opens it: the change puts the pattern into
  // the name box, which ends the handler below.
  const std::string highlighted = Dir1->HighlightedPath();
  if (highlighted != Dir1->Path()) {
    const auto moved = MoveLists(highlighted);
    if (!moved.ok()) {
      ShowRunTimeError(mf.app, moved.error());
      return;
    }
  }
  const auto isDirectory = [](const std::string& path) {
    const auto found = ResolveCaseBlind(path);
    struct stat st {};
    return found.ok() && ::stat(found->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  };
  // The box, source and directory are read only now, so they reflect a move made above.
  const AcceptDecision decision = DecideAccept(Text1->Text(), state().nameSource, Dir1->Path(), File1->FileName(),
                                               mf.state.hexFileName, isDirectory);
  switch (decision.kind) {
    case AcceptDecision::Kind::Stop: return;
    case AcceptDecision::Kind::IllegalFilename:
      mf.app.Beep();
      mf.app.MessageBox("MS-DOS filenames cannot contain a space.", forms::MsgButtons::Ok, "ILLEGAL FILENAME");
      return;
    case AcceptDecision::Kind::MoveLists:
      if (const auto moved = MoveLists(decision.path); !moved.ok()) ShowRunTimeError(mf.app, moved.error());
      return;
    case AcceptDecision::Kind::Accept:
      // hexFileName changes on this path only, so CANCEL and all refusals keep the previous file.
      mf.state.hexFileName = decision.path;
      accepted_ = true;
      form.Unload();
      return;
  }
}

}  // namespace vornix::ui
