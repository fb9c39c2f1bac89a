#include "ui/verify_errors_dialog.h"

namespace vornix::ui {

namespace {
constexpr AreaListTexts kTexts{"VE", " WARNING", " VERIFY ERROR ", "The following areas failed verification:",
                               "lstVerStats"};
}  // namespace

VerifyErrorsDialog::VerifyErrorsDialog(forms::Application& app, std::vector<std::string> areas)
    : AreaListDialog(app, kTexts, std::move(areas)), lstVerStats(list) {}

}  // namespace vornix::ui
