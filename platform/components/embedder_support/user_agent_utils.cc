/*
 * Builds the browser's user-agent string from fixed text and the major part of the platform
 * version.
 */
#include "components/embedder_support/user_agent_utils.h"

#include <string_view>

#include "components/version_info/version_info.h"

namespace embedder_support {

std::string GetUserAgent() {
  const std::string_view version = version_info::GetVersionNumber();
  // Without a dot, find gives npos and the whole version is taken.
  const std::string_view major = version.substr(0, version.find('.'));
  return "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) "
         "AppleWebKit/537.36 (KHTML, like Gecko) Chrome/" +
         std::string(major) + ".0.0.0 Safari/537.36";
}

}  // namespace embedder_support
