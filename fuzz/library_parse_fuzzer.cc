// Feeds raw bytes through the strict JSON reader into ParseLibrarySpaces,
// ParseLibraryProfiles and ParseLibraryNodes. Whatever they accept must
// survive a write and a second read unchanged.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json_reader.h"
#include "base/values.h"
#include "halvex/browser/library/library_files.h"
#include "halvex/browser/library/library_records.h"

namespace {

// `may_be_too_deep`: the records were read from a deeper place than a
// library puts them, so the writer may refuse their nesting.
void CheckRoundTrip(const std::vector<halvex::LibrarySpace>& spaces,
                    const std::string& active,
                    const std::vector<halvex::LibraryProfile>& profiles,
                    bool may_be_too_deep) {
  std::string text = halvex::LibraryObjectToText(
      halvex::SerializeLibrary(spaces, active, profiles));
  if (text.empty()) {
    // A library object read within the nesting limit is written within it.
    if (!may_be_too_deep) {
      __builtin_trap();
    }
    return;
  }
  std::optional<base::DictValue> again = halvex::ParseLibraryJsonObject(text);
  if (!again) {
    __builtin_trap();
  }
  std::string active_again;
  if (halvex::ParseLibrarySpaces(*again, &active_again) != spaces ||
      active_again != active ||
      halvex::ParseLibraryProfiles(*again) != profiles) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::optional<base::Value> value = base::JSONReader::Read(
      bytes, base::JSON_PARSE_RFC, halvex::kLibraryJsonMaxDepth);
  if (!value) {
    return 0;
  }
  if (value->is_dict()) {
    std::string active;
    std::vector<halvex::LibrarySpace> spaces =
        halvex::ParseLibrarySpaces(value->GetDict(), &active);
    std::vector<halvex::LibraryProfile> profiles =
        halvex::ParseLibraryProfiles(value->GetDict());
    CheckRoundTrip(spaces, active, profiles, /*may_be_too_deep=*/false);
  } else if (value->is_list()) {
    std::vector<halvex::LibraryNode> nodes =
        halvex::ParseLibraryNodes(value->GetList());
    std::vector<halvex::LibrarySpace> spaces(1);
    spaces[0].id = "sp_fuzz";
    spaces[0].nodes = std::move(nodes);
    CheckRoundTrip(spaces, "", {}, /*may_be_too_deep=*/true);
  }
  return 0;
}
