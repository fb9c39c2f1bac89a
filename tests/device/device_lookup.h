// Tests name devices by their catalogue name; an unknown name fails the test
// that asked for it.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "device/catalogue.h"

namespace vornix::testing {

inline const DeviceInfo& Device(std::string_view name) {
  const DeviceInfo* d = FindDeviceByName(name);
  if (d == nullptr) throw std::runtime_error("no device " + std::string(name));
  return *d;
}

}  // namespace vornix::testing
