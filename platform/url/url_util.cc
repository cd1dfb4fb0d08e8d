/*
 * Keeps the process-wide scheme lists in one Registry object, created with the built-in schemes on
 * first use and reached through GetRegistry. The Add functions lower-case a name and append it
 * unless it is present, and the list getters return copies. Lookups of standard schemes scan
 * linearly and ignore ASCII case, while default ports come from fixed comparisons and not from the
 * registry. Nothing here takes a lock, so additions must be finished before other threads read.
 */
#include "url/url_util.h"

#include <utility>

#include "base/strings/string_util.h"
#include "url/url_constants.h"

namespace url {

// The lists are independent: adding a scheme to secure, for example, does not make it standard.
// Vectors keep the registration order that the getters expose.
struct ScopedSchemeRegistryForTests::Registry {
  std::vector<std::pair<std::string, SchemeType>> standard;
  std::vector<std::string> secure;
  std::vector<std::string> local;
  std::vector<std::string> no_access;
  std::vector<std::string> cors_enabled;
  std::vector<std::string> csp_bypassing;
  std::vector<std::string> empty_document;
};

namespace {

using Registry = ScopedSchemeRegistryForTests::Registry;

// csp_bypassing is not filled, so it starts empty.
Registry MakeBuiltInRegistry() {
  Registry registry;
  registry.standard = {
      {kHttpsScheme, SCHEME_WITH_HOST_PORT_AND_USER_INFORMATION},
      {kHttpScheme, SCHEME_WITH_HOST_PORT_AND_USER_INFORMATION},
      {kFileScheme, SCHEME_WITH_HOST},
      {kFtpScheme, SCHEME_WITH_HOST_PORT_AND_USER_INFORMATION},
      {kWssScheme, SCHEME_WITH_HOST_PORT_AND_USER_INFORMATION},
      {kWsScheme, SCHEME_WITH_HOST_PORT_AND_USER_INFORMATION},
  };
  registry.secure = {kHttpsScheme, kWssScheme};
  registry.local = {kFileScheme};
  registry.no_access = {kAboutScheme, kJavaScriptScheme, kDataScheme};
  registry.cors_enabled = {kHttpsScheme, kHttpScheme, kDataScheme};
  registry.empty_document = {kAboutScheme};
  return registry;
}

Registry& GetRegistry() {
  // Allocated once and not deleted, so the registry stays usable by code that runs during static
  // destruction.
  static Registry* registry = new Registry(MakeBuiltInRegistry());
  return *registry;
}

void AddToList(std::vector<std::string>& list, std::string_view new_scheme) {
  std::string scheme = base::ToLowerASCII(new_scheme);
  for (const std::string& entry : list) {
    if (entry == scheme) {
      return;
    }
  }
  list.push_back(std::move(scheme));
}

}  // namespace

// A second registration is ignored even if its type differs: adding "HTTP" as SCHEME_WITH_HOST
// leaves http with its port and user information.
void AddStandardScheme(std::string_view new_scheme, SchemeType scheme_type) {
  const std::string scheme = base::ToLowerASCII(new_scheme);
  auto& standard = GetRegistry().standard;
  for (const auto& entry : standard) {
    if (entry.first == scheme) {
      return;
    }
  }
  standard.emplace_back(scheme, scheme_type);
}

// Writes the type only on a match, so a caller must not read it after false. A null type is
// allowed, which IsStandard relies on.
bool GetStandardSchemeType(std::string_view scheme, SchemeType* type) {
  if (scheme.empty()) {
    return false;
  }
  for (const auto& entry : GetRegistry().standard) {
    // The scheme may come as written in a URL, so "HTTP" has to match the stored "http".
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

// Registering a scheme as standard does not give it a default port; one would have to be added
// here.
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
  for (const auto& entry : GetRegistry().standard) {
    result.push_back(entry.first);
  }
  return result;
}

void AddSecureScheme(std::string_view new_scheme) {
  AddToList(GetRegistry().secure, new_scheme);
}
std::vector<std::string> GetSecureSchemes() {
  return GetRegistry().secure;
}
void AddLocalScheme(std::string_view new_scheme) {
  AddToList(GetRegistry().local, new_scheme);
}
std::vector<std::string> GetLocalSchemes() {
  return GetRegistry().local;
}
void AddNoAccessScheme(std::string_view new_scheme) {
  AddToList(GetRegistry().no_access, new_scheme);
}
std::vector<std::string> GetNoAccessSchemes() {
  return GetRegistry().no_access;
}
void AddCorsEnabledScheme(std::string_view new_scheme) {
  AddToList(GetRegistry().cors_enabled, new_scheme);
}
std::vector<std::string> GetCorsEnabledSchemes() {
  return GetRegistry().cors_enabled;
}
void AddCSPBypassingScheme(std::string_view new_scheme) {
  AddToList(GetRegistry().csp_bypassing, new_scheme);
}
std::vector<std::string> GetCSPBypassingSchemes() {
  return GetRegistry().csp_bypassing;
}
void AddEmptyDocumentScheme(std::string_view new_scheme) {
  AddToList(GetRegistry().empty_document, new_scheme);
}
std::vector<std::string> GetEmptyDocumentSchemes() {
  return GetRegistry().empty_document;
}

// Copies the whole registry, so nested scopes must end in reverse order for each to restore the
// right state.
ScopedSchemeRegistryForTests::ScopedSchemeRegistryForTests()
    : saved_(std::make_unique<Registry>(GetRegistry())) {}

ScopedSchemeRegistryForTests::~ScopedSchemeRegistryForTests() {
  GetRegistry() = std::move(*saved_);
}

void ScopedSchemeRegistryForTests::ResetToBuiltInSchemes() {
  // Also drops schemes added before this scope began; the destructor brings them back from saved_.
  GetRegistry() = MakeBuiltInRegistry();
}

}  // namespace url
