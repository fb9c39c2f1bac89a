// The parallel ports the running system has, as Linux lists them, and their
// LPT numbers as the BIOS gives them. The kernel numbers its ports in the
// order it registered them (from the ACPI tables, so a machine may have
// parport0 at 0x278 and parport1 at 0x378), while the BIOS, every DOS
// program and the person's cabling notes call 0x378 LPT1: so the BIOS
// table decides where it can be read, and otherwise the BIOS's own order of
// base addresses does.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vornix {

struct SystemPort {
  int index = -1;                    // parport<index>, /dev/parport<index>
  std::uint16_t base = 0;            // first I/O address; 0: no registers in I/O space
  std::string modes;                 // as the kernel lists them: "PCSPP,TRISTATE,EPP"
  std::vector<std::string> devices;  // drivers registered on it, sorted
  std::string active;                // the one holding it now; "" when none
  std::string adapter;               // the USB adapter's driver (uss720, mos7720) when base is 0
  int lpt = 0;                       // its LPT number (NumberLptPorts); 0: none

  // A USB-to-parallel adapter: every register access is a USB round trip.
  bool usb() const { return base == 0; }
};

// The BIOS data area's LPT1..LPT3 base addresses (0 = none).
using BiosLptTable = std::array<std::uint16_t, 3>;

// The parport<N> entries of <root>/proc/sys/dev/parport in the kernel's
// order, lpt left 0. Empty when the directory is missing (parport not
// loaded).
std::vector<SystemPort> ListSystemPorts(const std::filesystem::path& root);

// Whether <root>/proc/sys/dev/parport exists: the parport driver is loaded.
bool ParportLoaded(const std::filesystem::path& root);

// The three words at 0x408 of <root>/dev/mem (the BIOS data area, segment
// 0x40 offset 8), readable by a process allowed raw I/O and not under
// lockdown; nullopt when they cannot be read.
std::optional<BiosLptTable> ReadBiosDataArea(const std::filesystem::path& root);

// Sets `lpt` of each port: with a readable BIOS table its LPT numbers for
// the ports it lists, otherwise 0x3BC, 0x378, 0x278 in this order first;
// then the remaining ports in the kernel's order into the free numbers, up
// to LPT3. USB adapters get none.
void NumberLptPorts(std::vector<SystemPort>& ports, const std::optional<BiosLptTable>& bios);

// The device nodes of USB printer adapters (/dev/usb/lp*): they pass print
// data only and have no registers to drive.
std::vector<std::string> UsbPrinterAdapters(const std::filesystem::path& root);

// Why a USB-to-parallel adapter is not used, naming it (parport<N>, driver).
std::string UsbAdapterRefusal(const SystemPort& port);

// The sentence for a system where no usable parallel port was found, for
// the ppdev backend: what there is instead and what to do.
std::string NoPortExplanation(const std::filesystem::path& root, const std::vector<SystemPort>& ports);

}  // namespace vornix
