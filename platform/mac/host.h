// The computer's name, as Foundation's NSHost reports it.
#ifndef MAC_HOST_H_
#define MAC_HOST_H_

#include <optional>
#include <string>

namespace mac {

// The localized name of the current host (NSHost currentHost,
// localizedName), UTF-8. This system has no localized computer name, so it
// is the host name; empty when the system has none. May block briefly.
std::string CurrentHostLocalizedName();

// Makes CurrentHostLocalizedName() answer |name| (which may be empty) for the
// lifetime of the object; the previous answer comes back afterwards.
class ScopedHostNameForTesting {
 public:
  explicit ScopedHostNameForTesting(std::string name);
  ScopedHostNameForTesting(const ScopedHostNameForTesting&) = delete;
  ScopedHostNameForTesting& operator=(const ScopedHostNameForTesting&) = delete;
  ~ScopedHostNameForTesting();

 private:
  std::optional<std::string> previous_;
};

}  // namespace mac

#endif  // MAC_HOST_H_
