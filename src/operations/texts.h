// The titles and texts the device operations show, and the pure functions
// that build the variable ones. Lines are joined with the session's newline
// (CR LF); every blank counts, since the message box shows them as given.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "device/catalogue.h"
#include "link/commands.h"
#include "operations/outcome.h"
#include "operations/session.h"

namespace vornix {

// Titles.
inline constexpr std::string_view kCommunicationFailureTitle = "COMMUNICATION FAILURE";
inline constexpr std::string_view kProgrammingErrorTitle = "  WARNING:  PROGRAMMING ERROR!  ";
inline constexpr std::string_view kConfigProgrammingErrorTitle = "  WARNING:  PROGRAMMING ERROR!               ";
inline constexpr std::string_view kConfigDiscrepancyTitle = "  WARNING:  Configuration Bits Discrepancy!  ";
inline constexpr std::string_view kIdDiscrepancyTitle = "  WARNING:  ID Discrepancy!  ";
inline constexpr std::string_view kWarningTitle = "WARNING";
inline constexpr std::string_view kProgramDeviceTitle = "PROGRAM DEVICE";
inline constexpr std::string_view kVerifyTitle = "VERIFY";
inline constexpr std::string_view kBlankCheckTitle = "BLANK CHECK";
inline constexpr std::string_view kProgramConfigTitle = "PROGRAM CONFIGURATION BITS ONLY";
inline constexpr std::string_view kVerifyConfigTitle = "  VERIFY CONFIGURATION BITS ONLY  ";
inline constexpr std::string_view kProgramIdTitle = "  PROGRAM ID ONLY  ";
inline constexpr std::string_view kVerifyIdTitle = "  VERIFY ID ONLY  ";
inline constexpr std::string_view kProgramEepromTitle = "PROGRAM DATA EEPROM";
inline constexpr std::string_view kVerifyEepromTitle = "VERIFY DATA EEPROM";
inline constexpr std::string_view kBlankCheckEepromTitle = "BLANK CHECK DATA EEPROM";

// Fixed texts.
inline constexpr std::string_view kConfigProgrammedText = "Configuration Bits programmed successfully.";
inline constexpr std::string_view kConfigVerifiedText = "Configuration Bits verified successfully.";
inline constexpr std::string_view kIdProgrammedText = "ID locations programmed successfully.";
inline constexpr std::string_view kIdVerifiedText = "ID locations verified successfully.";
inline constexpr std::string_view kEepromProgrammedText = "Data EEPROM locations successfully programmed.";
inline constexpr std::string_view kEepromVerifyErrorText = "WARNING:  DATA EEPROM VERIFICATION ERROR!";
inline constexpr std::string_view kEepromVerifiedText = "Data EEPROM area verified successfully.";
inline constexpr std::string_view kEepromNotErasedText = "WARNING:  Data EEPROM area is not erased!";
inline constexpr std::string_view kEepromErasedText = "Data EEPROM area is erased.";

// "The programmer stopped answering while <doing>." and what to check.
std::string CommunicationFailureText(std::string_view doing, std::string_view newline);

// The first program word that did not take, under the programming-error title.
std::string ProgramMemoryErrorText(int address, std::uint16_t bufferWord, std::uint16_t deviceWord,
                                   std::string_view newline);
// The first data EEPROM byte that did not take.
std::string EepromErrorText(int address, std::uint16_t bufferByte, std::uint8_t deviceByte, std::string_view newline);

// d0d1d2d3: the last two hex digits of each device ID word AND 0x3F7F.
std::string DeviceIdText(const DeviceConfigImage& image);
// The ID area's programming error (after a full programming run and after
// Program ID Only): "[ID area]", the buffer's and the part's ID texts.
std::string IdAreaErrorText(std::string_view bufferIds, std::string_view deviceIds, std::string_view newline);
// Verify ID Only's discrepancy.
std::string IdDiscrepancyText(std::string_view bufferIds, std::string_view deviceIds, std::string_view newline);

// Form SE's line: "PIC" + name + " IS CODE-PROTECTED", two leading blanks for
// a five-character name, one otherwise.
std::string CodeProtectedLine(std::string_view deviceName);
// The warning of the configuration-only and ID-only programming.
std::string CodeProtectedWarning(std::string_view deviceName, std::string_view newline);

// The success messages; `caption` is the device's caption in the device list.
std::string ProgramSuccessText(std::string_view caption, const OperationResults& results, std::string_view newline);
std::string VerifySuccessText(std::string_view caption);
std::string BlankCheckSuccessText(std::string_view caption);

// The configuration-word discrepancy: the header, an empty line, then one
// line per field whose text differs between the buffer's word and the
// part's (the code-protect line last and without a line break).
std::string ConfigDiscrepancyText(std::uint32_t bufferWord, std::uint32_t deviceWord, const DeviceInfo& device,
                                  std::string_view newline);
// The same explaining a failed programming: "[Configuration Bits]" first.
std::string ConfigProgrammingErrorText(std::string_view discrepancy, std::string_view newline);

// Form VE's list: "Program Memory", "ID 0".."ID 3", "Rsv 0".."Rsv 2",
// "Config Word", "Data EE", those whose condition holds, in that order.
std::vector<std::string> VerifyErrorAreas(const OperationResults& results);
// Form BL's list, in the same order, from the blank-check results.
std::vector<std::string> BlankCheckAreas(const OperationResults& results);
// The same names for the areas an outcome says failed, in the same order.
std::vector<std::string> FailedAreaNames(const Outcome& outcome);
// "program memory", "ID", "reserved", "configuration word", "data EEPROM".
std::string_view AreaText(Area area);
// What was being done, as the failure message words it.
std::string_view StageText(Stage stage);

// What lblProgrammingIterationN shows: the iteration text without its
// leading blanks ("5", "--", or "" before any programming run).
std::string IterationLabel(std::string_view iterationText);

}  // namespace vornix
