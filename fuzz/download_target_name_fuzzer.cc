// Feeds raw bytes as what a server says of a download's file: the first
// line as a Content-Disposition header, the rest as the address. Whatever
// comes in, the name is one plain, non-empty, valid UTF-8 file name of
// bounded length that cannot leave the download folder.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/files/file_path.h"
#include "base/logging.h"
#include "base/strings/string_util.h"
#include "components/download/internal/common/download_target_name.h"
#include "url/gurl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t newline = input.find('\n');
  const std::string_view header = input.substr(0, newline);
  const std::string_view address = newline == std::string_view::npos
                                       ? std::string_view()
                                       : input.substr(newline + 1);
  for (const std::string& name :
       {download::GenerateTargetName(header, GURL(std::string(address))),
        download::SanitizeFileName(input)}) {
    CHECK(!name.empty());
    CHECK(name.size() <= download::kMaxTargetNameBytes);
    CHECK(base::IsStringUTF8(name));
    CHECK(name.find('/') == std::string::npos);
    CHECK(name.find('\0') == std::string::npos);
    CHECK(name != "." && name != "..");
    CHECK(name.front() != '.' && name.front() != ' ');
    CHECK(base::FilePath("/downloads").Append(name).DirName() ==
          base::FilePath("/downloads"));
  }
  return 0;
}
