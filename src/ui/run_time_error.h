// The error trap's message: what the person sees when a file operation fails
// with a run-time error.
#pragma once

#include <filesystem>

#include "base/runtime_error.h"
#include "forms/application.h"

namespace vornix::ui {

// A beep, then a message box with the error's text titled "ERROR " and its
// number, OK only.
void ShowRunTimeError(forms::Application& app, const RunTimeError& error);

// The run-time error of a failure the file system reported by exception.
RunTimeError RunTimeErrorOf(const std::filesystem::filesystem_error& failure);

}  // namespace vornix::ui
