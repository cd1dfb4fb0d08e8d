// The registry of standard schemes (those whose URLs have an authority and
// a hierarchical path), the other scheme lists a process keeps, and the
// default ports. The URL library itself knows only its own schemes (http,
// https, file, ftp, ws, wss); the content layer and its embedder add theirs
// at process start.
//
// Registration happens while a process starts, before other threads parse
// URLs; after that the registry is only read.
#ifndef URL_URL_UTIL_H_
#define URL_URL_UTIL_H_

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace url {

enum SchemeType {
  // http, https, ws, wss, ftp: user name, password, host and port.
  SCHEME_WITH_HOST_PORT_AND_USER_INFORMATION,
  // A host and a port, no user information.
  SCHEME_WITH_HOST_AND_PORT,
  // A host only (file, chrome and the other internal schemes). A port or
  // user information in the text is dropped.
  SCHEME_WITH_HOST,
  // Registered but without an authority.
  SCHEME_WITHOUT_AUTHORITY,
};

// No port given, or none known for the scheme.
inline constexpr int PORT_UNSPECIFIED = -1;
// The port text is not a number in [0, 65535].
inline constexpr int PORT_INVALID = -2;

// Adds a standard scheme (lower case). Adding a scheme twice keeps the
// first registration.
void AddStandardScheme(std::string_view new_scheme, SchemeType scheme_type);

// Whether |scheme| (compared without ASCII case) is a standard scheme, and
// its type.
bool IsStandard(std::string_view scheme);
bool GetStandardSchemeType(std::string_view scheme, SchemeType* type);

// The scheme's default port (80 for http and ws, 443 for https and wss, 21
// for ftp), PORT_UNSPECIFIED for the others.
int DefaultPortForScheme(std::string_view scheme);

// The standard schemes in registration order.
std::vector<std::string> GetStandardSchemes();

// The further scheme lists, each in registration order. Adding a scheme
// twice to one list keeps the first entry.
void AddSecureScheme(std::string_view new_scheme);
std::vector<std::string> GetSecureSchemes();
void AddLocalScheme(std::string_view new_scheme);
std::vector<std::string> GetLocalSchemes();
void AddNoAccessScheme(std::string_view new_scheme);
std::vector<std::string> GetNoAccessSchemes();
void AddCorsEnabledScheme(std::string_view new_scheme);
std::vector<std::string> GetCorsEnabledSchemes();
void AddCSPBypassingScheme(std::string_view new_scheme);
std::vector<std::string> GetCSPBypassingSchemes();
void AddEmptyDocumentScheme(std::string_view new_scheme);
std::vector<std::string> GetEmptyDocumentSchemes();

// Restores the registry to what it was when the object was made, so a test
// may add schemes without affecting other tests.
class ScopedSchemeRegistryForTests {
 public:
  struct Registry;

  ScopedSchemeRegistryForTests();
  ScopedSchemeRegistryForTests(const ScopedSchemeRegistryForTests&) = delete;
  ScopedSchemeRegistryForTests& operator=(const ScopedSchemeRegistryForTests&) =
      delete;
  ~ScopedSchemeRegistryForTests();

  // Leaves only the URL library's own schemes registered, as in a process
  // whose layers have added nothing yet.
  void ResetToBuiltInSchemes();

 private:
  std::unique_ptr<Registry> saved_;
};

}  // namespace url

#endif  // URL_URL_UTIL_H_
