#include "halvex/browser/library/this_mac_name.h"

#include <limits.h>
#include <unistd.h>

#include <string>

#include "base/strings/utf_string_conversions.h"

namespace halvex {

std::u16string GetThisMacName() {
  // The stand-in platform has no localized computer name; the host name is
  // the closest the system offers.
  char buffer[HOST_NAME_MAX + 1] = {};
  std::u16string name;
  if (gethostname(buffer, sizeof(buffer) - 1) == 0) {
    name = base::UTF8ToUTF16(buffer);
  }
  return name.empty() ? u"Mac" : name;
}

}  // namespace halvex
