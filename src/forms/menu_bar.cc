// Menus: the bar, the drop-downs, their keys and clicks.
#include "forms/menu_bar.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/ascii.h"
#include "forms/handler.h"

namespace vornix::forms {

namespace {

bool Usable(const MenuItem& m) { return m.Visible() && m.Enabled() && !m.IsSeparator(); }

bool TitleOpens(const MenuItem& title) { return title.Visible() && title.Enabled(); }

// The screen column where a title starts (also for one that is hidden: where
// it would be).
int TitleColumn(const Form& form, int titleIndex) {
  // Ends up just past the last visible title before this one, or at the bar's first title column
  // when there is none.
  int col = form.InsideScreen().col + 1;
  for (const MenuTitleSpan& s : MenuTitleSpans(form))
    if (s.index < titleIndex) col = s.col + s.width;
  return col;
}

struct DropLayout {
  int row, col, height, width, textWidth;
  std::vector<MenuItem*> items;  // visible items, in order
};

// Worked out afresh from the live items on each call. Rows are numbered over the visible items
// only, so item_ and the results of UsableItem index `items` here, not MenuItem::Items().
DropLayout LayoutDropDown(const Form& form, int titleIndex) {
  DropLayout d{};
  const MenuItem& title = *form.Menus()[static_cast<std::size_t>(titleIndex)];
  // Each item needs its caption, and its shortcut after a gap of two; the
  // widest of those sets the width, so that key texts written into a caption
  // end in the same column as the right-aligned shortcuts.
  int text = 0;
  for (const auto& it : title.Items()) {
    if (!it->Visible()) continue;
    d.items.push_back(it.get());
    const int sc = static_cast<int>(it->ShortcutText().size());
    // "Open" with "Ctrl+O" needs 4 + 6 + 2 = 12 columns, and the drop-down is then 16 wide.
    text = std::max(text, static_cast<int>(it->ParsedCaption().text.size()) + (sc ? sc + 2 : 0));
  }
  d.textWidth = text;
  d.width = d.textWidth + 4;  // frame and check-mark column, one blank at the right
  d.height = static_cast<int>(d.items.size()) + 2;
  d.row = form.InsideScreen().row;
  // A menu that would run off the right edge moves left until it fits; one wider than the screen
  // starts at column 0.
  d.col = std::min(TitleColumn(form, titleIndex), kScreenCols - d.width);
  if (d.col < 0) d.col = 0;
  return d;
}

// The next usable item of the drop-down from `from` on in steps of `step`
// (wrapping round), or -1.
int UsableItem(const Form& form, int titleIndex, int from, int step) {
  DropLayout d = LayoutDropDown(form, titleIndex);
  int n = static_cast<int>(d.items.size());
  for (int k = 0; k < n; ++k) {
    // The second remainder brings negative positions back into range: of 5 items, -1 becomes 4, so
    // Up from the first row reaches the last. With no items the loop body does not run, so n is
    // not 0 here.
    int i = ((from + step * k) % n + n) % n;
    if (Usable(*d.items[static_cast<std::size_t>(i)])) return i;
  }
  return -1;
}

}  // namespace

// Drawing, hit testing and the drop-down's position all take their columns from here, so they
// agree. A title "File" is 4 + 2 = 6 wide and the next starts right after it. `index` still counts
// hidden titles, so it can be used on Menus() directly.
std::vector<MenuTitleSpan> MenuTitleSpans(const Form& form) {
  std::vector<MenuTitleSpan> spans;
  int col = form.InsideScreen().col + 1;
  const auto& menus = form.Menus();
  for (std::size_t i = 0; i < menus.size(); ++i) {
    if (!menus[i]->Visible()) continue;
    const int w = static_cast<int>(menus[i]->ParsedCaption().text.size()) + 2;
    spans.push_back({static_cast<int>(i), col, w});
    col += w;
  }
  return spans;
}

int MenuTitleAt(const Form& form, int col) {
  for (const MenuTitleSpan& s : MenuTitleSpans(form))
    if (col >= s.col && col < s.col + s.width) return s.index;
  return -1;
}

MenuItem* FindMenuShortcut(const Form& form, int keyCode, int shift) {
  // 0 is also the stored key of an item without a shortcut, so a key event with code 0 would
  // otherwise match such an item.
  if (keyCode == 0) return nullptr;
  for (const auto& title : form.Menus()) {
    // Hiding or disabling a title switches off the shortcuts of its items as well.
    if (!TitleOpens(*title)) continue;
    for (const auto& item : title->Items())
      if (item->ShortcutKey() == keyCode && item->ShortcutShift() == shift && Usable(*item)) return item.get();
  }
  return nullptr;
}

// --- Keys and clicks from the event loop ---

bool MenuBar::RunShortcut(Form& form, int keyCode, int shift) {
  MenuItem* item = FindMenuShortcut(form, keyCode, shift);
  if (!item) return false;
  Fire(item->onClick);
  return true;
}

bool MenuBar::OpenByAccessKey(Form& form, char32_t letter) {
  const auto& menus = form.Menus();
  for (std::size_t i = 0; i < menus.size(); ++i) {
    if (TitleOpens(*menus[i]) && menus[i]->ParsedCaption().accessKey == letter) {
      // Run returns only after the menu has closed and the chosen handler has run. That handler
      // may have destroyed the form, so `menus` must not be read afterwards.
      Run(form, static_cast<int>(i));
      return true;
    }
  }
  return false;
}

bool MenuBar::OpenFirst(Form& form) {
  const auto& menus = form.Menus();
  for (std::size_t i = 0; i < menus.size(); ++i)
    if (TitleOpens(*menus[i])) {
      Run(form, static_cast<int>(i));
      return true;
    }
  return false;
}

bool MenuBar::Press(Form& form, const InputEvent& ev) {
  // The bar is the row just above the form's inside area.
  if (!form.HasMenuBar() || ev.row != form.InsideScreen().row - 1) return false;
  const int i = MenuTitleAt(form, ev.col);
  if (i >= 0 && form.Menus()[static_cast<std::size_t>(i)]->Enabled()) Run(form, i);
  // A press on a disabled title or on the empty part of the bar opens nothing but still counts as
  // taken.
  return true;
}

// --- The open menu ---

void MenuBar::Close() {
  // Clearing form_ is also what ends the loop in Run, which tests it before each wait.
  form_ = nullptr;
  title_ = -1;
  item_ = -1;
}

void MenuBar::Forget(const Form* form) {
  // A menu open on another form is left alone.
  if (form_ == form) Close();
}

void MenuBar::Run(Form& form, int titleIndex) {
  // The token expires with the form, so `dead` can be asked without touching the form itself.
  std::weak_ptr<int> alive = form.AliveToken();
  auto dead = [&] { return alive.expired(); };
  const auto& menus = form.Menus();
  form_ = &form;
  title_ = titleIndex;
  // -1 when no item can be chosen; the menu still opens, but Up, Down and Enter then have nothing
  // to pick.
  item_ = UsableItem(form, titleIndex, 0, 1);
  // Only remembered inside the loop; its handler runs after the menu has closed.
  MenuItem* chosen = nullptr;
  auto switchTitle = [&](int step) {
    int n = static_cast<int>(menus.size());
    // Goes up to n steps, so when no other title can open it comes round to the present one and
    // highlights its first usable item again.
    for (int k = 1; k <= n; ++k) {
      int i = ((title_ + step * k) % n + n) % n;
      if (TitleOpens(*menus[static_cast<std::size_t>(i)])) {
        title_ = i;
        item_ = UsableItem(form, i, 0, 1);
        return;
      }
    }
  };
  auto choose = [&](int i) {
    title_ = i;
    item_ = UsableItem(form, i, 0, 1);
  };
  // `dead` must come first, since the later tests use the form. The menu also ends when it is
  // closed from elsewhere, when the form is hidden or when another form becomes active.
  while (!dead() && form_ == &form && form.Shown() && app_->ActiveForm() == &form) {
    auto ev = app_->NextEvent(fmt::format("a choice in the open menu {} of {}",
                                          menus[static_cast<std::size_t>(title_)]->Name(), form.Name()));
    // The form may have gone during the wait, so this comes before anything below reads it or its
    // menus.
    if (dead()) return;
    if (!ev) continue;
    // Laid out after the wait, so that the event is judged against the items as they are now.
    DropLayout d = LayoutDropDown(form, title_);
    if (ev->type == InputEvent::Type::Key) {
      int k = ev->keyCode;
      // F10 closes the menu unless an item is bound to it (then it runs, as
      // every other shortcut does here).
      if (k == key::Escape || (k == key::F10 && !FindMenuShortcut(form, k, ev->shift))) {
        Close();
      } else if (k == key::Left) {
        switchTitle(-1);
      } else if (k == key::Right) {
        switchTitle(1);
      } else if (k == key::Up && item_ >= 0) {
        // Starts one above the present row and searches upwards, passing over separators and
        // disabled items and wrapping at the top.
        item_ = UsableItem(form, title_, item_ - 1, -1);
      } else if (k == key::Down && item_ >= 0) {
        item_ = UsableItem(form, title_, item_ + 1, 1);
      } else if (k == key::Enter) {
        if (item_ >= 0) chosen = d.items[static_cast<std::size_t>(item_)];
        Close();
      } else if (MenuItem* item = FindMenuShortcut(form, k, ev->shift)) {
        chosen = item;
        Close();
      } else if (ev->shift & kAlt) {
        // Alt+letter moves to the title with that access letter.
        char32_t letter = AsciiUpperChar(k >= 'A' && k <= 'Z' ? static_cast<char32_t>(k) : ev->ch);
        bool found = false;
        for (std::size_t i = 0; i < menus.size(); ++i)
          if (TitleOpens(*menus[i]) && menus[i]->ParsedCaption().accessKey == letter) {
            choose(static_cast<int>(i));
            found = true;
          }
        if (!found) Close();
      } else if (ev->ch != 0 || (k >= 'A' && k <= 'Z') || (k >= '0' && k <= '9')) {
        // A letter alone chooses the item with that access letter.
        char32_t letter = AsciiUpperChar(ev->ch ? ev->ch : static_cast<char32_t>(k));
        for (MenuItem* m : d.items)
          if (Usable(*m) && m->ParsedCaption().accessKey == letter) {
            chosen = m;
            Close();
            break;
          }
      }
    } else if (ev->type == InputEvent::Type::MouseDown) {
      if (ev->row == form.InsideScreen().row - 1) {
        const int i = MenuTitleAt(form, ev->col);
        // Pressing the open title again, or the bar beside the titles, closes the menu; a disabled
        // title leaves it as it is.
        if (i < 0 || i == title_)
          Close();
        else if (menus[static_cast<std::size_t>(i)]->Enabled())
          choose(i);
      } else if (Rect{d.row, d.col, d.height, d.width}.Contains(ev->row, ev->col)) {
        // The frame's top row gives -1 and its bottom row the item count, and both fail the range
        // test. A press there, on a separator or on a disabled item keeps the menu open.
        int i = ev->row - d.row - 1;
        if (i >= 0 && i < static_cast<int>(d.items.size()) && Usable(*d.items[static_cast<std::size_t>(i)])) {
          chosen = d.items[static_cast<std::size_t>(i)];
          Close();
        }
      } else {
        // The press that closes the menu is used up here and not passed on to the form.
        Close();
      }
    }
  }
  // The loop can end with the menu still marked open, as when the form is hidden. The form_ test
  // spares a menu that has since opened on another form.
  if (!dead() && form_ == &form) Close();
  // `chosen` belongs to the form, hence the `dead` test. By now the menu is closed, so the handler
  // may open another menu or close the form; nothing is used after it.
  if (chosen && !dead()) Fire(chosen->onClick);
}

// --- Drawing ---

void MenuBar::DrawBar(ScreenGrid& grid, const Form& form) const {
  const ColourRoles& roles = app_->Colours();
  // Only the form that owns the open menu shows a selected title.
  const int openTitle = &form == form_ ? title_ : -1;
  Rect in = form.InsideScreen();
  Painter p(grid, in.row - 1, in.col, Rect{in.row - 1, in.col, 1, in.width});
  p.Fill(0, 0, 1, in.width, U' ', roles.menuText, roles.menuBackground);
  for (const MenuTitleSpan& s : MenuTitleSpans(form)) {
    const MenuItem& m = *form.Menus()[static_cast<std::size_t>(s.index)];
    bool sel = s.index == openTitle;
    // Disabled wins over selected for the text colour, while the background still shows the
    // selection.
    int fg = !m.Enabled() ? roles.disabledText : sel ? roles.selectedMenuItemText : roles.menuText;
    int bg = sel ? roles.selectedMenuItemBackground : roles.menuBackground;
    // Spans are in screen columns, the painter counts from the left of the bar.
    const int col = s.col - in.col;
    p.Put(0, col, U' ', fg, bg);
    int w = p.Caption(0, col + 1, m.ParsedCaption(), fg, bg, m.Enabled() ? roles.accessKey : fg);
    p.Put(0, col + 1 + w, U' ', fg, bg);
    if (sel) p.Highlight(0, col, 1, w + 2);
  }
}

void MenuBar::DrawOpenMenu(ScreenGrid& grid) const {
  if (!form_ || title_ < 0) return;
  const ColourRoles& roles = app_->Colours();
  DropLayout d = LayoutDropDown(*form_, title_);
  // With all items hidden the layout is just two frame rows, so nothing is drawn.
  if (d.items.empty()) return;
  Painter p(grid, d.row, d.col, Rect{d.row, d.col, d.height, d.width});
  int fg = roles.menuText, bg = roles.menuBackground;
  p.Fill(0, 0, d.height, d.width, U' ', fg, bg);
  p.Frame(0, 0, d.height, d.width, BorderStyle::Single, fg, bg);
  for (std::size_t i = 0; i < d.items.size(); ++i) {
    const MenuItem& m = *d.items[i];
    int r = static_cast<int>(i) + 1;
    if (m.IsSeparator()) {
      // Drawn over the frame's side columns, so that the line joins the border.
      p.Put(r, 0, U'├', fg, bg);
      for (int c = 1; c < d.width - 1; ++c) p.Put(r, c, U'─', fg, bg);
      p.Put(r, d.width - 1, U'┤', fg, bg);
      continue;
    }
    bool sel = static_cast<int>(i) == item_;
    int tfg = !m.Enabled() ? roles.disabledText : sel ? roles.selectedMenuItemText : fg;
    int tbg = sel ? roles.selectedMenuItemBackground : bg;
    p.Fill(r, 1, 1, d.width - 2, U' ', tfg, tbg);
    if (m.Checked()) p.Put(r, 1, U'√', tfg, tbg);
    p.Caption(r, 2, m.ParsedCaption(), tfg, tbg, m.Enabled() ? roles.accessKey : tfg);
    std::u32string sc = m.ShortcutText();
    // Ends one blank before the frame: in a menu 16 wide, "Ctrl+O" starts at 16 - 2 - 6 = 8 and
    // fills columns 8 to 13.
    p.Text(r, d.width - 2 - static_cast<int>(sc.size()), sc, tfg, tbg);
    if (sel) p.Highlight(r, 1, 1, d.width - 2);
  }
}

}  // namespace vornix::forms
