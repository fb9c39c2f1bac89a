#include "link/port_discovery.h"

#include <fmt/format.h>

#include "link/commands.h"
#include "link/handshake.h"

namespace vornix {
PortTable PortTableOf(const std::vector<SystemPort>& ports) {
  PortTable table;
  for (const SystemPort& p : ports) {
    if (p.lpt < 1 || p.lpt > 3 || p.usb()) continue;
    table.lptBase[static_cast<std::size_t>(p.lpt - 1)] = p.base;
    table.parport[static_cast<std::size_t>(p.lpt - 1)] = p.index;
  }
  return table;
}

PortTable ReadBiosPortTable(const std::filesystem::path& root) {
  std::vector<SystemPort> ports = ListSystemPorts(root);
  if (ports.empty()) return {};
  NumberLptPorts(ports, ReadBiosDataArea(root));
  return PortTableOf(ports);
}

PortTable DirectPortTable(const std::filesystem::path& root, const std::array<std::uint16_t, 3>& given) {
  PortTable table;
  if (given[0] != 0 || given[1] != 0 || given[2] != 0) {
    table.lptBase = given;
    return table;
  }
  if (const auto bios = ReadBiosDataArea(root); bios && (*bios)[0] + (*bios)[1] + (*bios)[2] != 0) {
    table.lptBase = *bios;
    return table;
  }
  table = ReadBiosPortTable(root);
  table.parport = {-1, -1, -1};
  return table;
}

bool PreparePort(LinkPort& link, const PortTable& table, int n, PortOpener& opener, std::string* whyNot) {
  const std::uint16_t base = table.base(n);
  link.dataRegister = base;
  link.statusRegister = static_cast<std::uint16_t>(base + 1);
  link.controlRegister = static_cast<std::uint16_t>(base + 2);
  link.lptNumber = static_cast<std::uint16_t>(n);
  link.Detach();
  std::string reason;
  std::unique_ptr<PortIo> io = opener.Open(n, base, &reason);
  if (!io) {
    if (whyNot != nullptr) {
      *whyNot = reason.empty() ? fmt::format("LPT{} could not be opened.", n) : reason;
    }
    return false;
  }
  link.Attach(std::move(io));
  // The only read of the control register: the shadow starts from what the
  // port holds, and each bit is cleared with a write of its own.
  link.controlShadow = link.io().ReadControl();
  for (std::uint8_t bit : {kControlDirection, kControlIrqEnable, kControlStrobe, kControlAutofeed}) {
    link.controlShadow = static_cast<std::uint16_t>(link.controlShadow & ~bit & 0xFF);
    link.WriteShadow();
  }
  return true;
}

bool AutoDetectPort(LinkPort& link, const PortTable& table, PortOpener& opener, std::string* whyNot) {
  link.probeFailed = kProbeFailedMark;
  for (int n = 1; n <= 3; ++n) {
    if (table.base(n) == 0) continue;
    if (!PreparePort(link, table, n, opener, whyNot)) {
      link.probeFailed = kProbeFailedMark;
      continue;
    }
    link.io().WriteData(0);
    PulseSelectLine(link);
    if (ProbeProgrammer(link)) return true;
  }
  return false;
}

PortSelection SelectPort(LinkPort& link, const PortTable& table, std::uint16_t portChoice, PortOpener& opener,
                         std::string* whyNot) {
  if (portChoice >= 1 && portChoice <= 3) {
    const int n = portChoice;
    if (table.base(n) == 0) return PortSelection::NonExistentPort;
    if (!PreparePort(link, table, n, opener, whyNot)) {
      link.probeFailed = kProbeFailedMark;
      return PortSelection::CommunicationError;
    }
    PulseSelectLine(link);
    return ProbeProgrammer(link) ? PortSelection::Linked : PortSelection::CommunicationError;
  }
  if (portChoice == kPortChoiceAuto) {
    return AutoDetectPort(link, table, opener, whyNot) ? PortSelection::Linked : PortSelection::CommunicationError;
  }
  // 236, or any other number the command line could not have produced.
  return PortSelection::NonExistentPort;
}

CommunicationErrorChoice ChoiceFromForm(std::uint16_t& autoDetectRequested, bool demoMode) {
  if (autoDetectRequested == kAutoDetectMark) {
    autoDetectRequested = 0;
    return CommunicationErrorChoice::AutoDetect;
  }
  return demoMode ? CommunicationErrorChoice::Demo : CommunicationErrorChoice::Exit;
}

CommunicationErrorOutcome RunCommunicationErrorLoop(LinkPort& link, const PortTable& table, PortOpener& opener,
                                                    const std::function<CommunicationErrorChoice()>& ask,
                                                    std::string* whyNot) {
  for (;;) {
    switch (ask()) {
      case CommunicationErrorChoice::AutoDetect:
        if (AutoDetectPort(link, table, opener, whyNot)) return CommunicationErrorOutcome::Linked;
        break;
      case CommunicationErrorChoice::Demo: return CommunicationErrorOutcome::Demo;
      case CommunicationErrorChoice::Exit: return CommunicationErrorOutcome::Exit;
    }
  }
}

std::string DetectPortType(LinkPort& link, bool demoMode, bool statusEnabled) {
  // Everything starts afresh from this pulse; only the announcement can fail.
  link.MarkInStep();
  PulseSelectLine(link);
  if (link.portMode != PortMode::ForcedStandard) {
    PortIo& io = link.io();
    io.WriteData(0);
    link.controlShadow = static_cast<std::uint16_t>(link.controlShadow | kControlDirection);
    link.WriteShadow();
    SettleDelay(link);
    link.portMode = io.ReadData();
    link.controlShadow = static_cast<std::uint16_t>(link.controlShadow & ~kControlDirection & 0xFF);
    link.WriteShadow();
  }
  if (link.portMode == PortMode::Bidirectional) {
    if (!demoMode) AnnounceBidirectional(link, statusEnabled);
    return kPortTypeBidirectional;
  }
  link.portMode = PortMode::Standard;
  return kPortTypeStandard;
}

StartUpResult StartUpLink(LinkPort& link, const PortTable& table, std::uint16_t portChoice, PortOpener& opener,
                          const std::function<CommunicationErrorChoice()>& ask, bool statusEnabled) {
  StartUpResult result;
  PortSelection selection = SelectPort(link, table, portChoice, opener, &result.whyNot);
  if (selection == PortSelection::NonExistentPort) {
    result.outcome = StartUpOutcome::NonExistentPort;
    return result;
  }
  for (;;) {
    if (selection == PortSelection::Linked) {
      const std::uint16_t modeFromOptions = link.portMode;
      try {
        result.portTypeText = DetectPortType(link, false, statusEnabled);
        result.outcome = StartUpOutcome::Linked;
        return result;
      } catch (const CommunicationFailure&) {
        link.portMode = modeFromOptions;  // as if detection had not run
        link.probeFailed = kProbeFailedMark;
        try {
          PulseSelectLine(link);
        } catch (const CommunicationFailure&) {
        }
      }
    }
    switch (RunCommunicationErrorLoop(link, table, opener, ask, &result.whyNot)) {
      case CommunicationErrorOutcome::Linked: selection = PortSelection::Linked; break;
      case CommunicationErrorOutcome::Demo: result.outcome = StartUpOutcome::Demo; return result;
      case CommunicationErrorOutcome::Exit: result.outcome = StartUpOutcome::Exit; return result;
    }
  }
}

}  // namespace vornix
