#include "device/catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>
#include <utility>
#include <vector>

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

namespace vornix {
namespace {

using Names = std::set<std::string_view>;

template <typename Pred>
Names DevicesWhere(Pred pred) {
  Names names;
  for (const DeviceInfo& d : DeviceCatalogue())
    if (pred(d)) names.insert(d.name);
  return names;
}

// Every column against the device groups as the operations that use them
// name them (program sizes, brown-out options, transfer pairs, protection
// probes, verify masks, layouts, polarities, report texts), so that a slip in
// one cell of the table shows up here rather than on a part.
TEST(Catalogue, ColumnsAgreeWithTheGroupsTheOperationsName) {
  struct Group {
    std::string_view column;
    Names actual, expected;
  };
  const Group groups[] = {
      {"512 words", DevicesWhere([](auto& d) { return d.programWords == 512; }), {"16C620", "16C70"}},
      {"1024 words",
       DevicesWhere([](auto& d) { return d.programWords == 1024; }),
       {"16C61", "16C621", "16C71", "16C71A", "16C84", "16C84A", "16CR84"}},
      {"2048 words",
       DevicesWhere([](auto& d) { return d.programWords == 2048; }),
       {"16C622", "16C62", "16C62A", "16C64", "16C64A", "16C72"}},
      {"4096 words",
       DevicesWhere([](auto& d) { return d.programWords == 4096; }),
       {"16C63", "16C65", "16C65A", "16C73", "16C73A", "16C74", "16C74A"}},
      {"no size", DevicesWhere([](auto& d) { return d.programWords == 0; }), {"16C83", "16CR83", "14000"}},
      {"brown-out",
       DevicesWhere([](auto& d) { return d.brownOut; }),
       {"16C62A", "16C620", "16C621", "16C622", "16C63", "16C64A", "16C65A", "16C70", "16C71A", "16C72", "16C73A",
        "16C74A"}},
      {"data protect", DevicesWhere([](auto& d) { return d.dataProtect; }), {"16CR83", "16CR84"}},
      {"OFF and ALL only",
       DevicesWhere([](auto& d) { return d.protectChoices == ProtectChoices::OffAll; }),
       {"16C61", "16C620", "16C71", "16C84", "16C84A", "16CR83", "16CR84"}},
      {"OFF, 1/2 and ALL",
       DevicesWhere([](auto& d) { return d.protectChoices == ProtectChoices::OffHalfAll; }),
       {"16C621"}},
      {"layout S",
       DevicesWhere([](auto& d) { return d.layout == ProtectLayout::SingleBit; }),
       {"16C61", "16C71", "16C84"}},
      {"layout F", DevicesWhere([](auto& d) { return d.layout == ProtectLayout::Full; }), {"16C84A"}},
      {"layout R", DevicesWhere([](auto& d) { return d.layout == ProtectLayout::Rom; }), {"16CR83", "16CR84"}},
      {"layout D",
       DevicesWhere([](auto& d) { return d.layout == ProtectLayout::DualBit; }),
       {"16C62", "16C64", "16C65", "16C73", "16C74"}},
      {"layout M",
       DevicesWhere([](auto& d) { return d.layout == ProtectLayout::Mirrored; }),
       {"16C620", "16C621", "16C622", "16C62A", "16C63", "16C64A", "16C65A", "16C72", "16C73A", "16C74A"}},
      {"layout -",
       DevicesWhere([](auto& d) { return d.layout == ProtectLayout::None; }),
       {"16C70", "16C71A", "16C83", "14000"}},
      {"PUT display L",
       DevicesWhere([](auto& d) { return d.putDisplay == Polarity::Low; }),
       {"16C620", "16C621", "16C622", "16C62A", "16C63", "16C64A", "16C65A", "16C72", "16C73A", "16C74A"}},
      {"PUT click L",
       DevicesWhere([](auto& d) { return d.putClick == Polarity::Low; }),
       {"16C620", "16C621", "16C622", "16C62A", "16C63", "16C64A", "16C65A", "16C71A", "16C72", "16C73A", "16C74A",
        "16C83", "16CR83", "16C84A", "16CR84"}},
      {"PUT settings H",
       DevicesWhere([](auto& d) { return d.putSettings == Polarity::High; }),
       {"16C61", "16C62", "16C64", "16C65", "16C71", "16C73", "16C74", "16C84"}},
      {"pair as it is",
       DevicesWhere([](auto& d) { return d.configTransfer == ConfigTransfer::AsIs; }),
       {"16C620", "16C621", "16C622"}},
      {"pair bit 6 cleared, bit 7 set",
       DevicesWhere([](auto& d) { return d.configTransfer == ConfigTransfer::Bit7Set; }),
       {"16C62", "16C64", "16C65", "16C73", "16C74"}},
      {"protected by bit 4",
       DevicesWhere([](auto& d) { return d.protectProbe == ProtectProbe::Bit4Clear; }),
       {"16C61", "16C71", "16CR83", "16C84", "16C84A", "16CR84"}},
      {"never protected",
       DevicesWhere([](auto& d) { return d.protectProbe == ProtectProbe::Never; }),
       {"16C70", "16C71A", "16C83", "14000"}},
      {"verify mask 1F",
       DevicesWhere([](auto& d) { return d.verifyMask == 0x1F; }),
       {"16C61", "16C71", "16C84", "16C84A"}},
      {"verify mask FF",
       DevicesWhere([](auto& d) { return d.verifyMask == 0xFF; }),
       {"16C620", "16C621", "16C622", "16CR83", "16CR84"}},
      {"verify mask 3F",
       DevicesWhere([](auto& d) { return d.verifyMask == 0x3F; }),
       {"16C62", "16C64", "16C65", "16C73", "16C74"}},
      {"OFF checksum mask 3F7F",
       DevicesWhere([](auto& d) { return d.offChecksumMask == 0x3F7F; }),
       {"16C620", "16C621", "16C622"}},
      {"OFF checksum mask 3FBF",
       DevicesWhere([](auto& d) { return d.offChecksumMask == 0x3FBF; }),
       {"16C62", "16C64", "16C65", "16C73", "16C74"}},
      {"protected checksum scrambles 1K",
       DevicesWhere([](auto& d) { return d.protectedChecksum == ProtectedChecksum::Scrambled1K; }),
       {"16C61", "16C71", "16CR83", "16C84", "16C84A", "16CR84"}},
      {"protected checksum is 0",
       DevicesWhere([](auto& d) { return d.protectedChecksum == ProtectedChecksum::Zero; }),
       {"16C62A", "16C63", "16C64A", "16C65A", "16C70", "16C71A", "16C72", "16C73A", "16C74A", "16C83", "14000"}},
      {"report: PUT on when bit 3 clear",
       DevicesWhere([](auto& d) { return d.putText == Polarity::Low; }),
       {"16C620", "16C621", "16C622"}},
      {"report: BOD field", DevicesWhere([](auto& d) { return d.brownOutText; }), {"16C620", "16C621", "16C622"}},
      {"report: CP from bits 5:4",
       DevicesWhere([](auto& d) { return d.protectText == ProtectText::Field; }),
       {"16C62", "16C622", "16C64", "16C65", "16C73", "16C74", "16C620", "16C621"}},
      {"bulk erase", DevicesWhere([](auto& d) { return d.bulkErase; }), {"16C84", "16C84A"}},
      {"external adapter", DevicesWhere([](auto& d) { return d.needsAdapter; }), {"14000"}},
  };
  for (const Group& g : groups) EXPECT_EQ(g.actual, g.expected) << g.column;
}

TEST(Catalogue, CommandCodesAndDialogPlaces) {
  const std::pair<std::string_view, std::string_view> codes[] = {
      // clang-format off
      {"P61", "16C61"},   {"P62", "16C62"},   {"P62A", "16C62A"}, {"P620", "16C620"},
      {"P621", "16C621"}, {"P622", "16C622"}, {"P63", "16C63"},   {"P64", "16C64"},
      {"P64A", "16C64A"}, {"P65", "16C65"},   {"P65A", "16C65A"}, {"P70", "16C70"},
      {"P71", "16C71"},   {"P71A", "16C71A"}, {"P72", "16C72"},   {"P73", "16C73"},
      {"P73A", "16C73A"}, {"P74", "16C74"},   {"P74A", "16C74A"}, {"P83", "16C83"},
      {"16CR83", "16CR83"}, {"P84", "16C84"}, {"P84A", "16C84A"}, {"PR84", "16CR84"},
      {"", "14000"},
      // clang-format on
  };
  for (const auto& [code, name] : codes) {
    ASSERT_NE(FindDeviceByName(name), nullptr) << name;
    EXPECT_EQ(FindDeviceByName(name)->commandCode, code) << name;
  }

  // The dialog's four columns, top to bottom.
  const std::pair<int, std::vector<std::string_view>> columns[] = {
      {3, {"16C61", "16C62", "16C62A", "16C620", "16C621", "16C622", "16C63", "16C64", "16C64A", "16C65", "16C65A"}},
      {16, {"16C70", "16C71", "16C71A", "16C72", "16C73", "16C73A", "16C74", "16C74A"}},
      {29, {"16C83", "16CR83", "16C84", "16C84A", "16CR84"}},
      {42, {"14000"}},
  };
  for (const auto& [column, names] : columns)
    for (std::size_t row = 0; row < names.size(); ++row) {
      const DeviceInfo* d = FindDeviceByName(names[row]);
      ASSERT_NE(d, nullptr) << names[row];
      EXPECT_EQ(d->dialogColumn, column) << names[row];
      EXPECT_EQ(d->dialogRow, static_cast<int>(row)) << names[row];
    }
}

}  // namespace
}  // namespace vornix
