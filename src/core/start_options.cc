/*
 * Copies start options into the program state: configuration word, HEX name, status option and
 * device are replaced whatever they hold, the others only when given.
 */
#include "core/start_options.h"

#include "buffer/buffer_ops.h"

namespace vornix {

void ApplyStartOptions(ProgramState& state, const StartOptions& o) {
  Session& session = state.session;
  session.buffer.config = o.config;
  state.hexFileName = o.hexFileName;
  session.link.statusEnabled = o.statusEnabled;
  state.requestedDevice = o.requestedDevice;
  if (o.id) {
    state.idFromSettings = true;
    SetId(session.buffer, *o.id);
  }
  // From here on a false switch changes nothing, so what was turned on earlier stays on.
  if (o.forcedStandard) session.link.portMode = PortMode::ForcedStandard;
  if (o.bypassSplash) state.bypassSplash = true;
  if (o.autoProgramEeprom) session.autoProgramEeprom = true;
  if (o.smartAlgorithm) session.smartAlgorithm = true;
  if (o.trackChecksum) session.trackChecksum = true;
  if (o.topFileOptions) state.topFileOptions = true;
}

}  // namespace vornix
