#include "link/system_ports.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <system_error>

#include <fmt/format.h>

namespace vornix {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kBiosLptTableAddress = 0x408;
constexpr std::array<std::uint16_t, 3> kBiosBaseOrder{0x3BC, 0x378, 0x278};
constexpr std::array<const char*, 2> kUsbAdapterDrivers{"uss720", "mos7720"};

std::string ReadText(const fs::path& file) {
  std::ifstream in(file);
  if (!in) return "";
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// The first decimal number of a base-addr entry ("888\t1912\n"); 0 when
// there is none or it is no I/O address.
std::uint16_t FirstNumber(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  unsigned long value = 0;
  const char* first = text.data() + i;
  auto [end, ec] = std::from_chars(first, text.data() + text.size(), value);
  if (ec != std::errc() || end == first || value > 0xFFFF) return 0;
  return static_cast<std::uint16_t>(value);
}

// The USB adapter driver behind a port: the driver of a device above the
// port in sysfs, or else one of the adapter drivers that is loaded.
std::string AdapterDriver(const fs::path& root, int index) {
  std::error_code ec;
  fs::path dev = fs::canonical(root / "sys/bus/parport/devices" / fmt::format("parport{}", index), ec);
  for (int up = 0; !ec && up < 8 && dev.has_relative_path(); ++up, dev = dev.parent_path()) {
    const fs::path driver = fs::read_symlink(dev / "driver", ec);
    if (!ec) return driver.filename().string();
    ec.clear();
  }
  for (const char* name : kUsbAdapterDrivers)
    if (fs::exists(root / "sys/module" / name, ec)) return name;
  return "";
}

int Rank(std::uint16_t base) {
  const auto it = std::find(kBiosBaseOrder.begin(), kBiosBaseOrder.end(), base);
  return it == kBiosBaseOrder.end() ? static_cast<int>(kBiosBaseOrder.size())
                                    : static_cast<int>(it - kBiosBaseOrder.begin());
}

}  // namespace

bool ParportLoaded(const fs::path& root) {
  std::error_code ec;
  return fs::is_directory(root / "proc/sys/dev/parport", ec);
}

std::vector<SystemPort> ListSystemPorts(const fs::path& root) {
  std::vector<SystemPort> ports;
  std::error_code ec;
  const fs::path dir = root / "proc/sys/dev/parport";
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with("parport") || name.size() == 7) continue;
    int index = -1;
    auto [end, err] = std::from_chars(name.data() + 7, name.data() + name.size(), index);
    if (err != std::errc() || end != name.data() + name.size() || index < 0) continue;
    SystemPort p;
    p.index = index;
    p.base = FirstNumber(ReadText(entry.path() / "base-addr"));
    p.modes = Trim(ReadText(entry.path() / "modes"));
    std::error_code dec;
    for (const auto& d : fs::directory_iterator(entry.path() / "devices", dec)) {
      const std::string dn = d.path().filename().string();
      if (dn != "active") p.devices.push_back(dn);
    }
    std::sort(p.devices.begin(), p.devices.end());
    p.active = Trim(ReadText(entry.path() / "devices/active"));
    if (p.active == "none") p.active.clear();
    if (p.base == 0) p.adapter = AdapterDriver(root, index);
    ports.push_back(std::move(p));
  }
  std::sort(ports.begin(), ports.end(), [](const SystemPort& a, const SystemPort& b) { return a.index < b.index; });
  return ports;
}

std::optional<BiosLptTable> ReadBiosDataArea(const fs::path& root) {
  std::ifstream in(root / "dev/mem", std::ios::binary);
  if (!in) return std::nullopt;
  in.seekg(kBiosLptTableAddress);
  unsigned char bytes[6]{};
  if (!in.read(reinterpret_cast<char*>(bytes), sizeof bytes)) return std::nullopt;
  BiosLptTable table{};
  for (std::size_t i = 0; i < table.size(); ++i)
    table[i] = static_cast<std::uint16_t>(bytes[2 * i] + 256 * bytes[2 * i + 1]);
  return table;
}

void NumberLptPorts(std::vector<SystemPort>& ports, const std::optional<BiosLptTable>& bios) {
  std::array<bool, 3> taken{};
  for (SystemPort& p : ports) p.lpt = 0;
  auto give = [&](SystemPort& p, std::size_t slot) {
    p.lpt = static_cast<int>(slot) + 1;
    taken[slot] = true;
  };
  const bool biosKnown = bios && std::any_of(bios->begin(), bios->end(), [](std::uint16_t b) { return b != 0; });
  if (biosKnown) {
    for (std::size_t slot = 0; slot < bios->size(); ++slot) {
      if ((*bios)[slot] == 0) continue;
      for (SystemPort& p : ports)
        if (!p.usb() && p.lpt == 0 && p.base == (*bios)[slot]) {
          give(p, slot);
          break;
        }
    }
  }
  // The rest in the BIOS's order of base addresses (without a table), then
  // in the kernel's: stable_sort keeps the kernel's order among equals.
  std::vector<SystemPort*> rest;
  for (SystemPort& p : ports)
    if (!p.usb() && p.lpt == 0) rest.push_back(&p);
  if (!biosKnown)
    std::stable_sort(rest.begin(), rest.end(),
                     [](const SystemPort* a, const SystemPort* b) { return Rank(a->base) < Rank(b->base); });
  std::size_t slot = 0;
  for (SystemPort* p : rest) {
    while (slot < taken.size() && taken[slot]) ++slot;
    if (slot == taken.size()) break;
    give(*p, slot);
  }
}

std::vector<std::string> UsbPrinterAdapters(const fs::path& root) {
  std::vector<std::string> nodes;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(root / "dev/usb", ec)) {
    const std::string name = e.path().filename().string();
    if (name.starts_with("lp")) nodes.push_back("/dev/usb/" + name);
  }
  std::sort(nodes.begin(), nodes.end());
  return nodes;
}

std::string UsbAdapterRefusal(const SystemPort& port) {
  const std::string what = port.adapter.empty() ? std::string("a USB-to-parallel adapter")
                                                : fmt::format("a USB-to-parallel adapter ({})", port.adapter);
  // The figures are the register accesses the simulator counts for these
  // runs (bench/operations_program_verify), at 1 ms each.
  return fmt::format(
      "parport{} is {}, which vornix does not use: each of its register accesses is a USB round "
      "trip of about 1 ms, and a program and verify is some 40,000 accesses on a 16C84 and "
      "150,000 on a 16C74 (40 s and 2.5 minutes at the least, twice that on a standard port), a "
      "probe where no programmer answers 50,000 (50 s). Use a parallel port on the mainboard or "
      "on a PCI or PCIe card.",
      port.index, what);
}

std::string NoPortExplanation(const fs::path& root, const std::vector<SystemPort>& ports) {
  std::string usb;
  for (const SystemPort& p : ports)
    if (p.usb()) usb += (usb.empty() ? "" : " ") + UsbAdapterRefusal(p);
  if (!usb.empty()) return "No parallel port can be used: " + usb;
  const std::vector<std::string> printers = UsbPrinterAdapters(root);
  if (!printers.empty())
    return fmt::format(
        "No parallel port was found. {} is a USB printer adapter: it passes print data to a "
        "printer but has no port registers, so it cannot drive the programmer. Use a parallel "
        "port on the mainboard or on a PCI or PCIe card, or --simulate to try the simulated "
        "programmer.",
        printers.front());
  if (!ParportLoaded(root))
    return "No parallel port was found: /proc/sys/dev/parport does not exist, so the parallel-port "
           "drivers are not loaded. Load them (sudo modprobe parport_pc ppdev), or use --simulate "
           "to try the simulated programmer.";
  return "No parallel port was found: /proc/sys/dev/parport lists none. Load the driver of the "
         "port's hardware (sudo modprobe parport_pc, for a port on the mainboard or a PCI card), "
         "or use --simulate to try the simulated programmer.";
}

}  // namespace vornix
