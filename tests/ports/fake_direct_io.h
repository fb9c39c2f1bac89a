// Direct port I/O without touching the machine's ports: three registers at a
// base address and a log of every access.
#pragma once

#include <cerrno>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ports/direct_port.h"

namespace vornix::testing {

class FakeDirectIo : public DirectIoSyscalls {
 public:
  struct Access {
    char kind;  // 'i' inb, 'o' outb, 'p' ioperm
    unsigned long port;
    int value;  // byte written, or ioperm's turnOn
  };
  int iopermErrno = 0;
  std::map<std::uint16_t, std::uint8_t> registers;
  std::vector<Access> log;
  int permitted = 0;  // ports granted by ioperm and not yet given back
  bool privileged = false;
  std::string lockdown = "none";

  bool Privileged() override { return privileged; }
  std::string Lockdown() override { return lockdown; }

  int Ioperm(unsigned long from, unsigned long count, int turnOn) override {
    log.push_back({'p', from, turnOn});
    if (iopermErrno) {
      errno = iopermErrno;
      return -1;
    }
    permitted += turnOn ? static_cast<int>(count) : -static_cast<int>(count);
    return 0;
  }
  std::uint8_t Inb(std::uint16_t port) override {
    log.push_back({'i', port, -1});
    return registers[port];
  }
  void Outb(std::uint8_t value, std::uint16_t port) override {
    log.push_back({'o', port, value});
    registers[port] = value;
  }
};

}  // namespace vornix::testing
