// The user defaults system (Foundation's NSUserDefaults), as far as the
// browser needs it: the application's own persistent domain, read whole, and
// setting or removing one of its keys.
//
// Each domain is kept as a JSON dictionary in the file "<domain>.json" in
// the folder DIR_USER_DEFAULTS. Nothing is cached: every call reads the file,
// so changes are seen at once and survive restarts.
#ifndef MAC_USER_DEFAULTS_H_
#define MAC_USER_DEFAULTS_H_

#include <optional>
#include <string>
#include <string_view>

#include "base/files/file_path.h"
#include "base/values.h"

namespace mac {

// Path keys of the mac layer, answered by PathService.
enum {
  PATH_START = 2000,
  // The folder of the persistent domains: ~/Library/Preferences.
  DIR_USER_DEFAULTS = PATH_START,
  PATH_END
};

// Registers the provider of the keys above; calling it again does nothing.
void RegisterPathProvider();

// The main bundle's identifier (NSBundle mainBundle, bundleIdentifier). The
// application declares it once at start-up; empty until then, and the
// standard user defaults cannot be written while it is.
std::string MainBundleIdentifier();
void SetMainBundleIdentifier(std::string identifier);

class UserDefaults {
 public:
  // The standard user defaults, whose writes go to the main bundle's domain.
  static UserDefaults& StandardUserDefaults();

  UserDefaults(const UserDefaults&) = delete;
  UserDefaults& operator=(const UserDefaults&) = delete;

  // The persistent domain |name| as a whole; nullopt when it has never been
  // written or its file cannot be read (logged).
  std::optional<base::Value::Dict> PersistentDomainForName(
      std::string_view name) const;

  // Sets |key| of the application's domain to |value|. False, logged, when
  // the domain cannot be written. A damaged domain file is kept beside the
  // new one as "<domain>.json.bad" rather than lost.
  bool SetObjectForKey(std::string_view key, base::Value value);

  // Removes |key| from the application's domain; true when nothing is left
  // to remove.
  bool RemoveObjectForKey(std::string_view key);

 private:
  // |domain| empty: the main bundle's domain, whatever it is at each write.
  explicit UserDefaults(std::string domain);

  const std::string& WriteDomain() const;

  // The file of domain |name|; empty when the folder is unknown.
  static base::FilePath DomainFile(std::string_view name);

  // Reads the application's domain for a change; false when it must not be
  // overwritten.
  bool ReadForChange(const base::FilePath& file,
                     base::Value::Dict* domain) const;
  bool Write(const base::FilePath& file, const base::Value::Dict& domain);

  const std::string domain_;
};

}  // namespace mac

#endif  // MAC_USER_DEFAULTS_H_
