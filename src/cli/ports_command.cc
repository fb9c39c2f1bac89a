// vornix-cli ports: every parallel port the machine has, with what a person
// needs to know before the programmer can work there: its LPT number and the
// kernel's name for it, base address and modes, whether this user can open
// it (and if not, why and what to do), and whether a programmer answers
// there (its firmware serial number).
#include <unistd.h>

#include <cerrno>
#include <optional>

#include <fmt/format.h>

#include "cli/hex_input.h"
#include "cli/ports.h"
#include "cli/subcommands.h"
#include "device/catalogue.h"
#include "link/commands.h"
#include "link/communication_failure.h"
#include "link/system_ports.h"
#include "ports/ppdev_port.h"

namespace vornix::cli {

namespace {

// One port on its way through RunPorts(): filled from the system's list or the port table,
// completed by Probe(), then printed. An empty whyNot decides whether the port is probed and shown
// as usable. When answers is true and serial is empty, the programmer was linked but its number
// could not be read.
struct PortRow {
  int lpt = 0;       // 0: none
  int parport = -1;  // -1: not a kernel port (direct I/O, simulated)
  std::uint16_t base = 0;
  std::string modes;
  std::vector<std::string> drivers;
  std::string holder;
  std::string whyNot;  // "" when this user can open it
  bool probed = false;
  bool answers = false;
  std::optional<std::uint16_t> serial;
  std::string portType;
};

// Whether this user can open /dev/parport<N>, without claiming it.
std::string PpdevAccess(const SystemPort& p) {
  // The first obstacle found is the one reported, so the order matters: a missing node is named as
  // such before permissions are tested, and a port in use before a missing LPT number. access()
  // does not open the node, so a driver that holds the port is not disturbed.
  if (p.usb()) return UsbAdapterRefusal(p);
  const std::string node = fmt::format("/dev/parport{}", p.index);
  if (::access(node.c_str(), F_OK) != 0) return PpdevOpenError(p.index, p.lpt, ENOENT, false, std::nullopt);
  if (::access(node.c_str(), R_OK | W_OK) != 0) return PpdevOpenError(p.index, p.lpt, errno, false, std::nullopt);
  if (!p.active.empty()) return PortHeldMessage(p.index, p.lpt, p.active);
  if (p.lpt == 0) return "It has no LPT number: only LPT1 to LPT3 are used.";
  return "";
}

// Links a session on LPT`lpt` as the other commands do, reads the firmware
// serial number and powers the programmer down again.
void Probe(PortRow& row, CliPorts& ports, const CliOptions& options) {
  // Each port gets a session of its own, so no link state passes from one row to the next. The
  // default device serves because only the link and the serial number are used here.
  Session session;
  PrepareSession(session, DeviceAt(kDefaultDeviceIndex));
  // Set before the link is tried, so that a false answers can be told apart from a port that was
  // not tried.
  row.probed = true;
  const LinkOutcome link = StartSessionLink(session, ports, row.lpt, options.standard);
  // Silence is recognised by the words "did not answer", which both silence messages of
  // StartSessionLink() contain. If they are reworded there without changing the search here, a
  // port with no programmer would be listed as one that cannot be used.
  if (!link.linked) {
    // A port that could not be opened says why; silence is no programmer.
    if (row.whyNot.empty() && link.why.find("did not answer") == std::string::npos) row.whyNot = link.why;
    return;
  }
  row.answers = true;
  row.portType = link.portType;
  try {
    row.serial = ReadFirmwareSerialNumber(session.link);
  } catch (const CommunicationFailure&) {
    // A failed read only leaves the number out: the row still counts as answering, and the
    // power-down below still runs.
    row.serial.reset();
  }
  (void)PowerDown(session);
}

Json Strings(const std::vector<std::string>& items) {
  Json j = Json::MakeArray();
  for (const std::string& s : items) j.Push(s);
  return j;
}

// An empty text gives no items and a trailing separator adds none, but an empty item in the middle
// is kept: "a,,b" gives three, "a," gives one.
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> out;
  std::size_t p = 0;
  while (p < text.size()) {
    const std::size_t q = text.find(sep, p);
    out.push_back(text.substr(p, q == std::string::npos ? std::string::npos : q - p));
    if (q == std::string::npos) break;
    p = q + 1;
  }
  return out;
}

// A kernel port 0 with LPT number 1 and base 0x378 reads "LPT1: parport0, /dev/parport0, base
// 0x378", followed by its modes if there are any. A base of 0 is shown as having no address.
std::string Heading(const PortRow& r, bool simulated) {
  std::string lpt = r.lpt > 0 ? fmt::format("LPT{}", r.lpt) : std::string("(no LPT number)");
  std::string where = r.parport >= 0 ? fmt::format("parport{}, /dev/parport{}", r.parport, r.parport)
                      : simulated    ? std::string("simulated programmer")
                                     : std::string("direct I/O");
  std::string base = r.base != 0 ? fmt::format("base 0x{:X}", r.base) : std::string("no base address (USB)");
  std::string text = fmt::format("{}: {}, {}", lpt, where, base);
  if (!r.modes.empty()) text += ", modes " + r.modes;
  return text;
}

}  // namespace

// Works in three passes: collect the rows, probe them, then print each row as text and as JSON.
// The result is success as soon as one port is listed, even if none can be used or no programmer
// answers; only an empty list gives kExitNoProgrammer.
int RunPorts(const CliOptions& options, Console& console, Json& json) {
  auto ports = CliPorts::Build(options);
  if (!ports) {
    console.Err(fmt::format("vornix-cli: {}", ports.error()));
    json.Set("error", ports.error());
    return kExitUsage;
  }
  // With the ppdev backend the rows come from the system's port list and not from the table, so
  // ports that have no LPT number or cannot be opened are shown too, with the reason.
  const bool ppdev = !(*ports)->simulated() && options.port.value_or(kDefaultPortBackend) == PortBackend::Ppdev;
  std::vector<PortRow> rows;
  if (ppdev) {
    std::vector<SystemPort> system = ListSystemPorts("/");
    // Must run before the loop, which copies the LPT numbers into the rows and lets PpdevAccess()
    // refuse a port that has none.
    NumberLptPorts(system, ReadBiosDataArea("/"));
    for (const SystemPort& p : system) {
      PortRow r;
      r.lpt = p.lpt;
      r.parport = p.index;
      r.base = p.base;
      r.modes = p.modes;
      r.drivers = p.devices;
      r.holder = p.active;
      r.whyNot = PpdevAccess(p);
      rows.push_back(std::move(r));
    }
  } else {
    for (int n = 1; n <= 3; ++n) {
      // A base of 0 marks an LPT number without a port.
      if ((*ports)->table().base(n) == 0) continue;
      PortRow r;
      r.lpt = n;
      r.base = (*ports)->table().base(n);
      rows.push_back(std::move(r));
    }
  }
  // All probing is finished before anything is printed, because Probe() may still fill in whyNot,
  // which both forms of the report depend on. Ports without an LPT number or with a known obstacle
  // are left alone.
  for (PortRow& r : rows)
    if (r.lpt >= 1 && r.whyNot.empty()) Probe(r, **ports, options);

  Json list = Json::MakeArray();
  for (const PortRow& r : rows) {
    console.Out(Heading(r, (*ports)->simulated()));
    if (!r.drivers.empty())
      console.Out(fmt::format("  drivers: {}{}", fmt::join(r.drivers, ", "),
                              r.holder.empty() ? "" : fmt::format(" ({} holds it now)", r.holder)));
    console.Out(r.whyNot.empty() ? std::string("  this user can open it") : "  cannot be used: " + r.whyNot);
    if (r.answers)
      console.Out(r.serial ? fmt::format("  programmer: answers ({} port), firmware serial # {}", r.portType, *r.serial)
                           : fmt::format("  programmer: answers ({} port), no serial number read", r.portType));
    else if (r.probed && r.whyNot.empty())
      console.Out("  programmer: no programmer answers");

    Json j = Json::MakeObject();
    // A value that is not known is set to null instead of being left out, so every port object has
    // the same keys.
    j.Set("lpt", r.lpt > 0 ? Json(r.lpt) : Json());
    j.Set("parport", r.parport >= 0 ? Json(r.parport) : Json());
    j.Set("device", r.parport >= 0 ? Json(fmt::format("/dev/parport{}", r.parport)) : Json());
    j.Set("base", r.base != 0 ? Json(fmt::format("0x{:X}", r.base)) : Json());
    j.Set("modes", Strings(Split(r.modes, ',')));
    j.Set("drivers", Strings(r.drivers));
    j.Set("holder", r.holder.empty() ? Json() : Json(r.holder));
    j.Set("usable", r.whyNot.empty());
    j.Set("why_not", r.whyNot.empty() ? Json() : Json(r.whyNot));
    // Has three states: true when a programmer answered, false when the port was tried and stayed
    // silent, null when it was not tried or could not be opened.
    j.Set("programmer", r.probed && r.whyNot.empty() ? Json(r.answers) : Json());
    j.Set("port_type", r.answers ? Json(r.portType) : Json());
    j.Set("firmware_serial", r.serial ? Json(static_cast<int>(*r.serial)) : Json());
    list.Push(std::move(j));
  }
  json.Set("ports", std::move(list));
  // "ports" has already been set to an empty list by now, so the JSON carries both the list and
  // the error.
  if (rows.empty()) {
    std::string why = (*ports)->noPortReason();
    if (why.empty()) why = "No parallel port was found.";
    console.Out(why);
    json.Set("error", why);
    return kExitNoProgrammer;
  }
  return kExitSuccess;
}

}  // namespace vornix::cli
