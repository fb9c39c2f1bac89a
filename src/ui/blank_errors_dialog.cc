/*
 * Gives the shared area-list dialog the texts of the blank-check form; lstBlankStats is a second
 * pointer to the list box the base constructor made.
 */
#include "ui/blank_errors_dialog.h"

namespace vornix::ui {

namespace {
constexpr AreaListTexts kTexts{"BL", " WARNING", " BLANK CHECK ERROR ", "The following areas are not erased:",
                               "lstBlankStats"};
}  // namespace

BlankErrorsDialog::BlankErrorsDialog(forms::Application& app, std::vector<std::string> areas)
    : AreaListDialog(app, kTexts, std::move(areas)), lstBlankStats(list) {}

}  // namespace vornix::ui
