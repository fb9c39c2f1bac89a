// The blank-check form BL: the areas of the part that are not erased.
#pragma once

#include <string>
#include <vector>

#include "ui/area_list_dialog.h"

namespace vornix::ui {

class BlankErrorsDialog : public AreaListDialog {
 public:
  BlankErrorsDialog(forms::Application& app, std::vector<std::string> areas);
  forms::ListBox* lstBlankStats;
};

}  // namespace vornix::ui
