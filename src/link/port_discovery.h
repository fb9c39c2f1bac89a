// Finding the programmer at start-up: the table of LPT base addresses, the
// explicit or automatic choice of port, the probe, the communication-error
// loop and the port-type test. The forms around it (no ports, non-existent
// port, communication error, splash) belong to the caller; this file returns
// outcomes and asks the caller for the person's choice through a callback.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "link/link_port.h"
#include "link/port_io.h"
#include "link/system_ports.h"

namespace vornix {

// LPT1..LPT3 base addresses; 0 = not installed. With the parport driver,
// also the kernel's number of each (parport<N>, /dev/parport<N>).
struct PortTable {
  std::array<std::uint16_t, 3> lptBase{};
  std::array<int, 3> parport{-1, -1, -1};  // -1: not known (direct I/O, simulator)
  std::uint16_t base(int lptNumber) const { return lptBase[static_cast<std::size_t>(lptNumber - 1)]; }
  // parport<N> of LPTn; LPTn-1 when the table does not say.
  int parportIndex(int lptNumber) const {
    if (lptNumber < 1 || lptNumber > 3) return lptNumber - 1;
    const int k = parport[static_cast<std::size_t>(lptNumber - 1)];
    return k >= 0 ? k : lptNumber - 1;
  }
  bool any() const { return lptBase[0] != 0 || lptBase[1] != 0 || lptBase[2] != 0; }
};

// The table of the numbered ports (system_ports.h): each port with an LPT
// number at its place, USB adapters left out.
PortTable PortTableOf(const std::vector<SystemPort>& ports);

// The Linux equivalent of the BIOS table for the parport driver: the ports
// <root>/proc/sys/dev/parport lists, numbered as the BIOS does (its table in
// <root>/dev/mem where that can be read). With --simulate the caller builds
// the table itself instead.
PortTable ReadBiosPortTable(const std::filesystem::path& root = "/");

// The table of direct I/O, which needs no parport driver: the base addresses
// given outright where any is, else the BIOS data area where it can be read,
// else the ports the parport driver lists (numbered as above).
PortTable DirectPortTable(const std::filesystem::path& root, const std::array<std::uint16_t, 3>& given);

// Opens the PortIo for one LPT port. Implemented by the platform backends
// (ppdev, direct I/O) and the simulator. On failure returns nullptr and puts a
// sentence the person can act on in *whyNot (when whyNot is not null).
class PortOpener {
 public:
  virtual ~PortOpener() = default;
  virtual std::unique_ptr<PortIo> Open(int lptNumber, std::uint16_t base, std::string* whyNot) = 0;
};

// portChoice values: 0 auto-detect, 1..3 that port, 236 a number above 3.
inline constexpr std::uint16_t kPortChoiceAuto = 0;
inline constexpr std::uint16_t kPortChoiceTooHigh = 236;

// autoDetectRequested after the AUTO-DETECT button.
inline constexpr std::uint16_t kAutoDetectMark = 170;

inline constexpr const char* kPortTypeBidirectional = "  BIDIRECTIONAL";
inline constexpr const char* kPortTypeStandard = "     STANDARD";

// Opens port n (1..3) through `opener`, attaches it to the link, sets the
// addresses and lptNumber, then reads the control register once into the
// shadow and clears bits 5, 4, 0 and 1 with one control write each, in that
// order. Returns false, leaving the link detached, when the port cannot be
// opened (the reason in *whyNot); the addresses and lptNumber are set anyway.
bool PreparePort(LinkPort& link, const PortTable& table, int n, PortOpener& opener, std::string* whyNot = nullptr);

// For LPT1..LPT3 in order, skipping base 0: PreparePort, write 0 to the data
// register, PulseSelectLine, ProbeProgrammer; stops at the first success.
// A port that cannot be opened counts as a failed attempt. Returns true on
// success; otherwise probeFailed is 170 and the link is left on the last
// port tried.
bool AutoDetectPort(LinkPort& link, const PortTable& table, PortOpener& opener, std::string* whyNot = nullptr);

enum class PortSelection {
  Linked,              // a probe succeeded: go on to DetectPortType
  NonExistentPort,     // the port asked for is not installed (or above LPT3)
  CommunicationError,  // nothing answered: go to the communication-error loop
};

// The port choice of start-up: an explicit port (PreparePort, PulseSelectLine,
// ProbeProgrammer, without the data write of the automatic attempt), 236, or
// AutoDetectPort for 0.
PortSelection SelectPort(LinkPort& link, const PortTable& table, std::uint16_t portChoice, PortOpener& opener,
                         std::string* whyNot = nullptr);

// The person's answer on the communication-error form.
enum class CommunicationErrorChoice { AutoDetect, Demo, Exit };

// Reads the form's result as start-up does: AUTO-DETECT first (and clears
// autoDetectRequested), then DEMO, anything else is EXIT. For the `ask`
// callback of the loop below.
CommunicationErrorChoice ChoiceFromForm(std::uint16_t& autoDetectRequested, bool demoMode);

enum class CommunicationErrorOutcome {
  Linked,  // AUTO-DETECT found the programmer: go on to DetectPortType
  Demo,    // DEMO: no port-type test, no splash; the link stays as it is
  Exit,    // EXIT or the form closed: end the program
};

// Shows the form through `ask` (which also clears the screen and beeps), and
// on AUTO-DETECT runs AutoDetectPort, asking again while it fails. No count
// limit: it ends on a successful probe, DEMO or EXIT. `whyNot` receives the
// latest reason a port could not be opened.
CommunicationErrorOutcome RunCommunicationErrorLoop(LinkPort& link, const PortTable& table, PortOpener& opener,
                                                    const std::function<CommunicationErrorChoice()>& ask,
                                                    std::string* whyNot = nullptr);

// After a successful probe: PulseSelectLine; unless portMode is ForcedStandard,
// the read-back test (data 0, direction in, settle, read, direction out); only
// 255 read back is Bidirectional, anything else Standard. Announces a
// Bidirectional port unless demoMode. Returns portTypeText. The link is in
// step from the pulse on. Throws CommunicationFailure if the announcement
// stalls (the link is out of step then).
std::string DetectPortType(LinkPort& link, bool demoMode, bool statusEnabled);

enum class StartUpOutcome {
  Linked,           // programmer found, port typed (and announced when bidirectional)
  NonExistentPort,  // show the non-existent-port form and end the program
  Demo,             // DEMO chosen on the communication-error form
  Exit,             // EXIT chosen: end the program
};

struct StartUpResult {
  StartUpOutcome outcome = StartUpOutcome::Exit;
  std::string portTypeText;  // set when Linked
  std::string whyNot;        // latest reason a port could not be opened, if any
};

// The whole start-up of the link after the port table is known and at least
// one port is installed: SelectPort, the communication-error loop while
// nothing answers, then DetectPortType. A programmer that answers the probe
// but then stalls the announcement is treated as a failed probe (select line
// pulsed, probeFailed 170, the form asked again). The splash form is the
// caller's, when the outcome is Linked.
StartUpResult StartUpLink(LinkPort& link, const PortTable& table, std::uint16_t portChoice, PortOpener& opener,
                          const std::function<CommunicationErrorChoice()>& ask, bool statusEnabled);

}  // namespace vornix
