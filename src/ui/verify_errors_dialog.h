// The verify-error form VE: the areas that failed verification, in list order.
#pragma once

#include <string>
#include <vector>

#include "ui/area_list_dialog.h"

namespace vornix::ui {

class VerifyErrorsDialog : public AreaListDialog {
 public:
  VerifyErrorsDialog(forms::Application& app, std::vector<std::string> areas);
  forms::ListBox* lstVerStats;
};

}  // namespace vornix::ui
