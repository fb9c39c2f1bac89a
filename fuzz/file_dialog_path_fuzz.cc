// The file dialog's Accept: whatever is typed into the name box, with
// whatever directory shown, the decision is one of its four kinds, an
// accepted file is a full path naming a ".HEX" file (in any case: names keep
// the case they were typed in), and a name with a blank inside is never
// accepted.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/ascii.h"
#include "fuzz/fuzz_input.h"
#include "ui/file_dialog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using vornix::fuzz::Check;
  using vornix::ui::AcceptDecision;
  if (size < 2) return 0;
  // First byte: where the name came from and whether the directory test
  // says yes; then the name box, a NUL, the directory shown.
  constexpr vornix::ui::NameSource kSources[] = {vornix::ui::NameSource::Drive, vornix::ui::NameSource::Directory,
                                                 vornix::ui::NameSource::FileList, vornix::ui::NameSource::NameBox};
  const vornix::ui::NameSource source = kSources[data[0] % 4];
  const bool directories = (data[0] & 0x80) != 0;
  const std::string_view rest = vornix::fuzz::AsText(data + 1, size - 1);
  const std::size_t split = rest.find('\0');
  const std::string_view name = rest.substr(0, split);
  const std::string directory =
      split == std::string_view::npos ? std::string("/") : "/" + std::string(rest.substr(split + 1));
  const AcceptDecision d = vornix::ui::DecideAccept(name, source, directory, "FILE.HEX", "/OLD.HEX",
                                                    [directories](const std::string&) { return directories; });
  switch (d.kind) {
    case AcceptDecision::Kind::Accept:
      Check(!d.path.empty() && d.path.front() == '/', "an accepted file is a full path");
      // A name that already holds ".HEX" somewhere is taken as it is.
      Check(vornix::AsciiUpper(d.path).find(".HEX") != std::string::npos, "an accepted file names a .HEX file");
      Check(source != vornix::ui::NameSource::NameBox || name.find(' ') == std::string_view::npos ||
                name.find_first_not_of(' ') == std::string_view::npos,
            "a typed name with a blank inside is not accepted");
      break;
    case AcceptDecision::Kind::Stop:
    case AcceptDecision::Kind::IllegalFilename:
    case AcceptDecision::Kind::MoveLists: break;
    default: Check(false, "the decision is one of its kinds");
  }
  return 0;
}
