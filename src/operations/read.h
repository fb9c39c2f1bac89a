// Reading the part into the buffer: the whole part, the configuration word
// alone, the ID locations alone.
#pragma once

#include "buffer/buffer.h"
#include "link/commands.h"
#include "operations/session.h"

namespace vornix {

// IdBuffer[k] = device ID k AND 0x3F7F (bit 7 and bits 14, 15 cleared),
// IdText rebuilt.
void StoreIds(Buffer& buffer, const DeviceConfigImage& image);

// ConfigBuffer = the part's word as read; the session's code-protection
// choice follows it, as the option buttons do.
void StoreConfigWord(Session& s, const DeviceConfigImage& image);

}  // namespace vornix
