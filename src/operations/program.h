// The whole programming run of the PROGRAM button.
#pragma once

#include <cstdint>
#include <span>

#include "buffer/buffer.h"
#include "operations/run.h"

namespace vornix {

// Smart-Vornix: the 256-word block of the highest address 0..programTop where
// the part's words differ from the buffer, or -1 when none does.
int SmartTopBlock(const Buffer& buffer, std::span<const std::uint16_t> device);

// ProgramDevice on the program-memory page, without the DemoMode test.
void ProgramWholeDevice(Run& run);

}  // namespace vornix
