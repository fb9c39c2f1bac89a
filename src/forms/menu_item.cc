/*
 * Builds the tree of menu titles and items and works out the texts they show. A caption is split
 * at its first TAB: the part before it is parsed for the access key, the part after it replaces
 * the text made from the shortcut key. ShortcutName builds that text from modifiers and key code.
 */
#include "forms/menu_item.h"

#include <fmt/format.h>

#include "forms/backend.h"

namespace vornix::forms {

MenuItem::MenuItem(Form& form, MenuItem* parent, std::string name, std::string caption)
    : form_(&form), parent_(parent), name_(std::move(name)) {
  SetCaption(std::move(caption));
}

void MenuItem::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  auto tab = caption_.find('\t');
  // Has to be redone whenever caption_ changes, so captions are set through here.
  parsed_ =
      ParseCaption(tab == std::string::npos ? std::string_view(caption_) : std::string_view(caption_).substr(0, tab));
}

std::u32string MenuItem::ShortcutText() const {
  auto tab = caption_.find('\t');
  if (tab != std::string::npos) return Utf32(std::string_view(caption_).substr(tab + 1));
  if (shortcutKey_ == 0) return {};
  return ShortcutName(shortcutKey_, shortcutShift_);
}

MenuItem& MenuItem::Add(std::string name, std::string caption, int shortcutKey, int shortcutShift) {
  // Held by pointer, so the reference returned stays valid when items_ grows.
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
    // F3 lies 2 after F1, which gives 2 + 1 = 3.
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
      // Keys without a name here show their code, such as "#13".
      default: s += fmt::format("#{}", keyCode); break;
    }
  }
  return Utf32(s);
}

}  // namespace vornix::forms
