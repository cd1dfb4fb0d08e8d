#include "url/url_util.h"

#include <utility>

#include "base/strings/string_util.h"
#include "url/url_constants.h"

namespace url {

namespace {

using Registry = std::vector<std::pair<std::string, SchemeType>>;

Registry MakeDefaultRegistry() {
  return {
      // The URL library's own standard schemes.
      {kHttpsScheme, SCHEME_WITH_HOST_PORT_AND_USER_INFORMATION},
      {kHttpScheme, SCHEME_WITH_HOST_PORT_AND_USER_INFORMATION},
      {kFileScheme, SCHEME_WITH_HOST},
      {kFtpScheme, SCHEME_WITH_HOST_PORT_AND_USER_INFORMATION},
      {kWssScheme, SCHEME_WITH_HOST_PORT_AND_USER_INFORMATION},
      {kWsScheme, SCHEME_WITH_HOST_PORT_AND_USER_INFORMATION},
      // The content and browser layers' schemes, which their clients add at
      // process start.
      {"chrome", SCHEME_WITH_HOST},
      {"chrome-untrusted", SCHEME_WITH_HOST},
      {"devtools", SCHEME_WITH_HOST},
      {"chrome-extension", SCHEME_WITH_HOST},
      {"chrome-search", SCHEME_WITH_HOST},
      {"chrome-experimental-site-token-provider", SCHEME_WITH_HOST},
      {"halvex", SCHEME_WITH_HOST},
  };
}

Registry& GetRegistry() {
  static Registry* registry = new Registry(MakeDefaultRegistry());
  return *registry;
}

}  // namespace

void AddStandardScheme(std::string_view new_scheme, SchemeType scheme_type) {
  const std::string scheme = base::ToLowerASCII(new_scheme);
  Registry& registry = GetRegistry();
  for (const auto& entry : registry) {
    if (entry.first == scheme) {
      return;
    }
  }
  registry.emplace_back(scheme, scheme_type);
}

bool GetStandardSchemeType(std::string_view scheme, SchemeType* type) {
  if (scheme.empty()) {
    return false;
  }
  for (const auto& entry : GetRegistry()) {
    if (base::EqualsCaseInsensitiveASCII(entry.first, scheme)) {
      if (type) {
        *type = entry.second;
      }
      return true;
    }
  }
  return false;
}

bool IsStandard(std::string_view scheme) {
  return GetStandardSchemeType(scheme, nullptr);
}

int DefaultPortForScheme(std::string_view scheme) {
  if (base::EqualsCaseInsensitiveASCII(scheme, kHttpScheme) ||
      base::EqualsCaseInsensitiveASCII(scheme, kWsScheme)) {
    return 80;
  }
  if (base::EqualsCaseInsensitiveASCII(scheme, kHttpsScheme) ||
      base::EqualsCaseInsensitiveASCII(scheme, kWssScheme)) {
    return 443;
  }
  if (base::EqualsCaseInsensitiveASCII(scheme, kFtpScheme)) {
    return 21;
  }
  return PORT_UNSPECIFIED;
}

std::vector<std::string> GetStandardSchemes() {
  std::vector<std::string> result;
  for (const auto& entry : GetRegistry()) {
    result.push_back(entry.first);
  }
  return result;
}

ScopedSchemeRegistryForTests::ScopedSchemeRegistryForTests()
    : saved_(GetRegistry()) {}

ScopedSchemeRegistryForTests::~ScopedSchemeRegistryForTests() {
  GetRegistry() = std::move(saved_);
}

}  // namespace url
