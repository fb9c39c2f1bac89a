// The ppdev backend against the real kernel driver, run inside the qemu
// guest of tests/qemu/run.sh. Prints one "CHECK name ok" or "CHECK name FAIL
// why" line per check.
//   vornix-ppdev-check roundtrip   every ioctl the backend issues, and data
//                                  and control bytes read back as written
//   vornix-ppdev-check hold FILE   claims parport0, creates FILE, and keeps
//                                  the port until FILE is removed
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "ports/ppdev_port.h"

namespace {

int failures = 0;

void Check(const std::string& name, bool ok, const std::string& why = "") {
  std::printf("CHECK %s %s%s%s\n", name.c_str(), ok ? "ok" : "FAIL", why.empty() ? "" : " ", why.c_str());
  std::fflush(stdout);
  if (!ok) ++failures;
}

std::string Hex(unsigned v) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X", v);
  return text;
}

int RoundTrip() {
  // Open: PPCLAIM, PPGETMODES, PPDATADIR, PPRDATA, PPRCONTROL.
  auto opened = vornix::PpdevPort::Open(0, 1);
  Check("open-and-claim", opened.ok(), opened.ok() ? "" : opened.error());
  if (!opened.ok()) return 1;
  auto port = std::move(opened).value();
  try {
    std::string bad;
    for (unsigned v : {0x00u, 0x55u, 0xAAu, 0xFFu, 0x01u, 0x80u, 0x3Cu}) {
      port->WriteData(static_cast<std::uint8_t>(v));  // PPWDATA
      const unsigned got = port->ReadData();          // PPRDATA (or the latch without tri-state)
      if (got != v) bad += " wrote " + Hex(v) + " read " + Hex(got);
    }
    Check("data-reads-back", bad.empty(), bad);
    bad.clear();
    // Bits 0-3 go to the driver, 4 and 5 are kept by the backend (bit 5 as
    // PPDATADIR): each byte reads back whole.
    for (unsigned v : {0x00u, 0x01u, 0x02u, 0x04u, 0x08u, 0x0Fu, 0x0Cu, 0x1Cu, 0x2Cu, 0x04u}) {
      port->WriteControl(static_cast<std::uint8_t>(v));  // PPWCONTROL, PPDATADIR
      const unsigned got = port->ReadControl();          // PPRCONTROL
      if (got != v) bad += " wrote " + Hex(v) + " read " + Hex(got);
    }
    Check("control-reads-back", bad.empty(), bad);
    const unsigned status = port->ReadStatus();  // PPRSTATUS
    Check("status-read", true, "status " + Hex(status));
    Check("tristate-mode", true, port->tristate() ? "PARPORT_MODE_TRISTATE" : "standard only");
  } catch (const std::exception& e) {
    Check("driver-calls", false, e.what());
  }
  const auto closed = port->Close();  // PPRELEASE
  Check("release", closed.ok(), closed.ok() ? "" : closed.error());
  return failures == 0 ? 0 : 1;
}

int Hold(const std::filesystem::path& marker) {
  auto opened = vornix::PpdevPort::Open(0, 1);
  if (!opened.ok()) {
    std::printf("hold: %s\n", opened.error().c_str());
    return 1;
  }
  std::ofstream(marker) << "held\n";
  // Bounded, so that a script that fails half-way leaves no holder behind.
  for (int i = 0; i < 1200 && std::filesystem::exists(marker); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "roundtrip") return RoundTrip();
  if (mode == "hold" && argc > 2) return Hold(argv[2]);
  std::fprintf(stderr, "usage: vornix-ppdev-check roundtrip | hold FILE\n");
  return 2;
}
