// What a person with a programmer on a real port meets when something is
// missing or in the way, one case per situation: a fake /proc/sys/dev/parport
// and /dev under a directory of the test's own, and the fake driver and
// port I/O calls behind them.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "link/port_discovery.h"
#include "link/system_ports.h"
#include "ports/fake_direct_io.h"
#include "ports/fake_parport.h"
#include "ports/port_factory.h"

namespace vornix {
namespace {

namespace fs = std::filesystem;

// Stands in for the machine of one case: root plays the part of /, and the two fakes answer the
// calls a backend makes. The case's set function fills it before the port code runs, and the test
// looks at driver again afterwards, so a World has to outlive the port opened on it.
struct World {
  fs::path root;
  testing::FakeParport driver;
  testing::FakeDirectIo direct;

  // file has to be relative: operator/ drops root when its right side is absolute, and the write
  // would land in the real file system. The directories are made first because ofstream does not
  // create them. The stream is a temporary, so the file is flushed and closed when the statement
  // ends, and text goes out at its full length, embedded zero bytes included.
  void Write(const fs::path& file, const std::string& text) {
    fs::create_directories((root / file).parent_path());
    std::ofstream(root / file) << text;
  }
  // parport<index> as parport_pc registers it.
  void Port(int index, const char* base, const char* active = "none") {
    // base is written as it stands, with its own newline, while active gets one appended.
    // "888\t1912\n" is a pair of decimal addresses, 0x378 and 0x778. The holder written here
    // reaches readers of the files only: the fake driver answers from its own active field, where
    // an empty string, not "none", means that nobody holds the port.
    const fs::path dir = fs::path("proc/sys/dev/parport") / ("parport" + std::to_string(index));
    Write(dir / "base-addr", base);
    Write(dir / "modes", "PCSPP,TRISTATE\n");
    Write(dir / "devices/active", std::string(active) + "\n");
  }
};

// name is both the gtest case name and the end of the directory's name, so it has to be unique and
// valid in a test name. set runs on a World whose directory has just been removed. says is
// compared as a whole, and "opened" stands for success.
struct ErrorPath {
  const char* name;
  PortBackend backend;
  std::function<void(World&)> set;
  const char* says;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of ErrorPath.
void PrintTo(const ErrorPath& c, std::ostream* os) { *os << c.name; }

// LPT1 as the program meets it: no port at all, or its open refused.
std::string WhatLpt1Says(World& w, PortBackend backend) {
  // NumberLptPorts works on ports in place, so it has to run before PortTableOf builds the table
  // from them. The direct backend's table is made from root instead.
  std::vector<SystemPort> ports = ListSystemPorts(w.root);
  NumberLptPorts(ports, ReadBiosDataArea(w.root));
  const PortTable table = backend == PortBackend::Direct ? DirectPortTable(w.root, {}) : PortTableOf(ports);
  // The table can be empty although ports is not: in UsbAdapter parport0 is listed, but with base
  // 0. Passing ports on lets the explanation name it.
  if (!table.any()) return NoPortExplanation(w.root, ports);
  PlatformPortOpener opener(backend, w.driver, w.direct, table);
  std::string why;
  // port is a local, destroyed before the caller looks at driver.isOpen, so a successful open has
  // to be undone by the port's destructor.
  auto port = opener.Open(1, table.base(1), &why);
  return port ? "opened" : why;
}

class ErrorPathTest : public ::testing::TestWithParam<ErrorPath> {};

TEST_P(ErrorPathTest, SaysWhatIsWrongAndWhatToDo) {
  const ErrorPath& c = GetParam();
  World w;
  w.root = fs::path(::testing::TempDir()) / (std::string("ports_error_path_") + c.name);
  // Clears what an interrupted run may have left. Nothing recreates the directory here, so in
  // NoParport, whose set does nothing, root itself does not exist.
  fs::remove_all(w.root);
  c.set(w);
  // EXPECT rather than ASSERT, so that a wrong text still reaches the removal of the directory
  // below.
  EXPECT_EQ(WhatLpt1Says(w, c.backend), c.says);
  EXPECT_FALSE(w.driver.isOpen);
  fs::remove_all(w.root);
}

constexpr auto kPpdev = PortBackend::Ppdev;
constexpr auto kDirect = PortBackend::Direct;

INSTANTIATE_TEST_SUITE_P(
    Table, ErrorPathTest,
    ::testing::Values(ErrorPath{"NoParport", kPpdev, [](World&) {},
                                "No parallel port was found: /proc/sys/dev/parport does not exist, so the "
                                "parallel-port drivers are not loaded. Load them (sudo modprobe parport_pc "
                                "ppdev), or use --simulate to try the simulated programmer."},
                      ErrorPath{"ParportWithoutAPort", kPpdev,
                                [](World& w) { fs::create_directories(w.root / "proc/sys/dev/parport"); },
                                "No parallel port was found: /proc/sys/dev/parport lists none. Load the driver "
                                "of the port's hardware (sudo modprobe parport_pc, for a port on the mainboard "
                                "or a PCI card), or use --simulate to try the simulated programmer."},
                      ErrorPath{"ParportPcWithoutPpdev", kPpdev,
                                [](World& w) {
                                  w.Port(0, "888\t1912\n");
                                  // The errno decides the message, not the node missing under
                                  // root: the fake's Open returns the error before it marks itself
                                  // open.
                                  w.driver.openErrno = ENOENT;
                                },
                                "/dev/parport0 does not exist, so LPT1 cannot be used: load the ppdev module "
                                "(sudo modprobe ppdev)."},
                      ErrorPath{"DeviceNodeWithoutDriver", kPpdev,
                                [](World& w) {
                                  w.Port(0, "888\t1912\n");
                                  w.driver.openErrno = ENXIO;
                                },
                                "/dev/parport0 has no driver behind it: load the ppdev module (sudo modprobe "
                                "ppdev)."},
                      ErrorPath{"NoPermission", kPpdev,
                                [](World& w) {
                                  w.Port(0, "888\t1912\n");
                                  w.driver.openErrno = EACCES;
                                },
                                "No permission to open /dev/parport0 (LPT1): the user needs read and write "
                                "access to it, usually by membership of the lp group (sudo usermod -aG lp "
                                "$USER, then log in again)."},
                      ErrorPath{"PrinterDriverLoaded", kPpdev,
                                [](World& w) {
                                  w.Port(0, "888\t1912\n");
                                  // Registered but not active: the fake grants a shared claim
                                  // here, whereas after PPEXCL it would answer ENXIO because the
                                  // list is not empty.
                                  w.driver.devices = std::vector<std::string>{"lp"};
                                },
                                "opened"},
                      ErrorPath{"PrinterDriverPrinting", kPpdev,
                                [](World& w) {
                                  // The holder is set twice because the sysfs-like file and the
                                  // fake driver's Holders are separate sources; keeping them equal
                                  // describes one consistent machine.
                                  w.Port(0, "888\t1912\n", "lp");
                                  w.driver.devices = std::vector<std::string>{"lp"};
                                  w.driver.active = "lp";
                                },
                                "LPT1 (/dev/parport0) is in use by the printer driver, which is printing on "
                                "it: wait until the print job ends (or cancel it) and try again."},
                      ErrorPath{"AnotherProgramHoldsIt", kPpdev,
                                [](World& w) {
                                  // The same state as for the printer, but the name ppdev0 marks a
                                  // user program, so the advice is to find it with fuser instead
                                  // of waiting for a print job.
                                  w.Port(0, "888\t1912\n", "ppdev0");
                                  w.driver.devices = std::vector<std::string>{"ppdev0"};
                                  w.driver.active = "ppdev0";
                                },
                                "LPT1 (/dev/parport0) is in use by another program (fuser -v /dev/parport0 "
                                "shows which): end it and try again."},
                      ErrorPath{"SecondKernelPortIsLpt1", kPpdev,
                                [](World& w) {
                                  // 632 is 0x278 and 888 is 0x378, so LPT1 is the kernel's second
                                  // port. The refused open is there to make the message show the
                                  // chosen path: /dev/parport1, although the LPT number is 1 and
                                  // the lower kernel index is 0.
                                  w.Port(0, "632\t1656\n");
                                  w.Port(1, "888\t1912\n");
                                  w.driver.openErrno = EACCES;
                                },
                                "No permission to open /dev/parport1 (LPT1): the user needs read and write "
                                "access to it, usually by membership of the lp group (sudo usermod -aG lp "
                                "$USER, then log in again)."},
                      ErrorPath{"UsbAdapter", kPpdev,
                                [](World& w) {
                                  // A base of 0 leaves the port without registers to address, and
                                  // the module's directory supplies the adapter name quoted in the
                                  // message.
                                  w.Port(0, "0\t0\n");
                                  fs::create_directories(w.root / "sys/module/mos7720");
                                },
                                "No parallel port can be used: parport0 is a USB-to-parallel adapter "
                                "(mos7720), which vornix does not use: each of its register accesses is a USB "
                                "round trip of about 1 ms, and a program and verify is some 40,000 accesses on "
                                "a 16C84 and 150,000 on a 16C74 (40 s and 2.5 minutes at the least, twice that "
                                "on a standard port), a probe where no programmer answers 50,000 (50 s). Use a "
                                "parallel port on the mainboard or on a PCI or PCIe card."},
                      ErrorPath{"UsbPrinterAdapter", kPpdev, [](World& w) { w.Write("dev/usb/lp0", ""); },
                                "No parallel port was found. /dev/usb/lp0 is a USB printer adapter: it passes "
                                "print data to a printer but has no port registers, so it cannot drive the "
                                "programmer. Use a parallel port on the mainboard or on a PCI or PCIe card, or "
                                "--simulate to try the simulated programmer."},
                      ErrorPath{"DirectIoWithoutPortIoInTheKernel", kDirect,
                                [](World& w) {
                                  // An image of low memory up to the BIOS table of LPT bases at
                                  // 0x408: three little-endian words, 78 03 for 0x0378 and two
                                  // zeros for no LPT2 and LPT3. The length 6 is needed because a
                                  // string built from the bare literal would stop at its first
                                  // zero byte. No parport directory exists here, so the address
                                  // can come from this file alone.
                                  w.Write("dev/mem", std::string(0x408, '\0') + std::string("\x78\x03\0\0\0\0", 6));
                                  w.direct.iopermErrno = ENOSYS;
                                  w.direct.privileged = true;
                                },
                                "Direct access to the port at 378 (HEX) is impossible: this kernel was built "
                                "without port I/O permission (ioperm answers ENOSYS). Use --port=ppdev with "
                                "the parport_pc and ppdev modules instead."},
                      ErrorPath{"DirectIoUnderLockdown", kDirect,
                                [](World& w) {
                                  w.Port(0, "888\t1912\n");
                                  // EPERM has two explanations. With privileged set, missing
                                  // rights are ruled out and the lockdown mode is named;
                                  // DirectIoWithoutRoot below gives the same errno with privileged
                                  // false and is told to use root.
                                  w.direct.iopermErrno = EPERM;
                                  w.direct.privileged = true;
                                  w.direct.lockdown = "integrity";
                                },
                                "Direct access to the port at 378 (HEX) is refused: the kernel is locked down "
                                "(integrity, /sys/kernel/security/lockdown), which forbids port I/O even for "
                                "root. Use --port=ppdev (the parport_pc and ppdev modules) instead."},
                      ErrorPath{"DirectIoWithoutRoot", kDirect,
                                [](World& w) {
                                  w.Port(0, "888\t1912\n");
                                  w.direct.iopermErrno = EPERM;
                                },
                                "Direct access to the port at 378 (HEX) needs root (or the CAP_SYS_RAWIO "
                                "capability): run the program as root, or use --port=ppdev."}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace vornix
