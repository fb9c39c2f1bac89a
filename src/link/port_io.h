// Byte-wide access to one parallel port's three registers. The handshake in
// link/ is written against this; the ppdev and direct I/O backends, the
// simulated programmer and the tests' recording fake implement it.
#pragma once

#include <cstdint>

namespace vornix {

class PortIo {
 public:
  virtual ~PortIo() = default;

  virtual void WriteData(std::uint8_t value) = 0;
  // With the data lines turned round (control bit 5 set) this reads what the
  // programmer drives; otherwise what the port latched last.
  virtual std::uint8_t ReadData() = 0;
  virtual std::uint8_t ReadStatus() = 0;
  // The whole control byte. Bit 5 is the data direction (1 = the data lines
  // are inputs); a backend whose driver keeps the direction apart translates it.
  virtual void WriteControl(std::uint8_t value) = 0;
  virtual std::uint8_t ReadControl() = 0;
  // A backend that loses its port during the run (device gone, a call
  // failing) may throw CommunicationFailure (link/communication_failure.h):
  // the exchange in progress then ends as if the programmer had gone silent.
};

// A PortIo that forwards to a port someone else keeps, for a LinkPort to own
// when the port itself must outlive it (the simulator's ports, test fakes).
class ForwardingPort final : public PortIo {
 public:
  explicit ForwardingPort(PortIo& to) : to_(to) {}
  void WriteData(std::uint8_t v) override { to_.WriteData(v); }
  std::uint8_t ReadData() override { return to_.ReadData(); }
  std::uint8_t ReadStatus() override { return to_.ReadStatus(); }
  void WriteControl(std::uint8_t v) override { to_.WriteControl(v); }
  std::uint8_t ReadControl() override { return to_.ReadControl(); }

 private:
  PortIo& to_;
};

}  // namespace vornix
