// Menu titles and items of a form's menu bar.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/caption.h"

namespace vornix::forms {

class Form;

// A menu title or item. A caption of "-" makes a separator. Text after a TAB
// in the caption is shown right-aligned; otherwise the shortcut's own text.
class MenuItem {
 public:
  MenuItem(Form& form, MenuItem* parent, std::string name, std::string caption);
  const std::string& Name() const { return name_; }
  int Index() const { return index_; }
  void SetIndex(int i) { index_ = i; }
  MenuItem* Parent() const { return parent_; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  const AccessCaption& ParsedCaption() const { return parsed_; }
  std::u32string ShortcutText() const;
  bool IsSeparator() const { return caption_ == "-"; }
  bool Checked() const { return checked_; }
  void SetChecked(bool c) { checked_ = c; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool e) { enabled_ = e; }
  bool Visible() const { return visible_; }
  void SetVisible(bool v) { visible_ = v; }
  int ShortcutKey() const { return shortcutKey_; }
  int ShortcutShift() const { return shortcutShift_; }
  void SetShortcut(int keyCode, int shift = 0) {
    shortcutKey_ = keyCode;
    shortcutShift_ = shift;
  }

  // Adds an item to this menu.
  MenuItem& Add(std::string name, std::string caption, int shortcutKey = 0, int shortcutShift = 0);
  MenuItem& AddSeparator(std::string name);
  const std::vector<std::unique_ptr<MenuItem>>& Items() const { return items_; }

  std::function<void()> onClick;

 private:
  Form* form_;
  MenuItem* parent_;
  std::string name_;
  int index_ = -1;
  std::string caption_;
  AccessCaption parsed_;
  bool checked_ = false, enabled_ = true, visible_ = true;
  int shortcutKey_ = 0, shortcutShift_ = 0;
  std::vector<std::unique_ptr<MenuItem>> items_;
};

// Text of a shortcut key: "F3", "Ctrl+N", "Alt+F5".
std::u32string ShortcutName(int keyCode, int shift);

}  // namespace vornix::forms
