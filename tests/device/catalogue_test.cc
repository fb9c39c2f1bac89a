#include "device/catalogue.h"

#include <gtest/gtest.h>

#include <set>

namespace vornix {
namespace {

TEST(Catalogue, OnlyFourDevicesAreSelectable) {
  std::set<std::string_view> selectable;
  for (const DeviceInfo& d : DeviceCatalogue())
    if (d.selectable) selectable.insert(d.name);
  EXPECT_EQ(selectable, (std::set<std::string_view>{"16C64", "16C71", "16C74", "16C84"}));
}

TEST(Catalogue, NamedGroupsFollowTheColumns) {
  std::set<std::string_view> eepromClass, dataEeprom;
  for (const DeviceInfo& d : DeviceCatalogue()) {
    if (IsEepromClass(d)) eepromClass.insert(d.name);
    if (HasDataEeprom(d)) dataEeprom.insert(d.name);
  }
  EXPECT_EQ(eepromClass, (std::set<std::string_view>{"16C83", "16CR83", "16C84", "16C84A", "16CR84"}));
  EXPECT_EQ(dataEeprom, (std::set<std::string_view>{"16C84", "16C84A", "16CR83", "16CR84"}));
}

TEST(Catalogue, DialogPlacesAreDistinct) {
  std::set<std::pair<int, int>> places;
  for (const DeviceInfo& d : DeviceCatalogue()) places.insert({d.dialogColumn, d.dialogRow});
  EXPECT_EQ(places.size(), static_cast<std::size_t>(kDeviceCount));
}

TEST(Catalogue, LookupByNameIsExact) {
  ASSERT_NE(FindDeviceByName("16C84"), nullptr);
  EXPECT_EQ(FindDeviceByName("16C84")->index, 12);
  EXPECT_EQ(FindDeviceByName("16c84"), nullptr);
  EXPECT_EQ(DeviceAt(kDefaultDeviceIndex).name, "16C64");
}

}  // namespace
}  // namespace vornix
