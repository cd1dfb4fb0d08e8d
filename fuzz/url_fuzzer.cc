// Feeds raw bytes as an address typed, stored or received: GURL's parser
// and canonicaliser (UTF-8 and, from the same bytes, UTF-16), resolution
// against a base, and Halvex's conversions between internal and display
// addresses and texts. A valid URL must read back to itself from its spec.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/logging.h"
#include "base/strings/utf_string_conversions.h"
#include "halvex/browser/core/internal_url.h"
#include "url/gurl.h"

namespace {

void CheckUrl(const GURL& url) {
  if (!url.is_valid()) {
    return;
  }
  const GURL again(url.spec());
  CHECK(again.is_valid());
  CHECK(again.spec() == url.spec());
  halvex::IsInternalUrl(url);
  const GURL display = halvex::ToDisplayUrl(url);
  const GURL internal = halvex::ToInternalUrl(url);
  CHECK(halvex::InternalUrlsEqual(url, url));
  halvex::InternalUrlsEqual(display, internal);
  halvex::GetUnsupportedPageAddress(url, /*allow_hidden=*/false);
  halvex::GetUnsupportedPageAddress(url, /*allow_hidden=*/true);
  halvex::MakeUnsupportedPageUrl(url);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const GURL url(text);
  CheckUrl(url);

  // The same bytes as UTF-16 units, lone surrogates included.
  std::u16string units(size / 2, u'\0');
  for (size_t i = 0; i + 1 < size; i += 2) {
    units[i / 2] = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
  }
  CheckUrl(GURL(std::u16string_view(units)));
  halvex::ToDisplayText(units);
  halvex::ToInternalText(units);

  // Split at the first NUL: a base and a reference resolved against it, and
  // a host and path for a display address.
  const size_t split = text.find('\0');
  if (split != std::string_view::npos) {
    const std::string_view first = text.substr(0, split);
    const std::string_view second = text.substr(split + 1);
    CheckUrl(GURL(first).Resolve(second));
    halvex::IsSupportedInternalHost(first, /*allow_hidden=*/false);
    CheckUrl(halvex::MakeDisplayUrl(first, second));
  }
  return 0;
}
