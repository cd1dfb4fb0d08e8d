// A dotted version number such as "0.1.0": one or more non-negative
// integers separated by dots. Versions compare component by component, a
// missing component counting as 0, so "1.0" equals "1.0.0".
#ifndef BASE_VERSION_H_
#define BASE_VERSION_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace base {

class Version {
 public:
  // An invalid version.
  Version();
  // Invalid unless `version_str` is digits separated by single dots, each
  // component fitting 32 bits.
  explicit Version(std::string_view version_str);
  Version(const Version&);
  Version& operator=(const Version&);
  ~Version();

  bool IsValid() const { return !components_.empty(); }

  // -1, 0 or 1 as this is lower than, equal to or higher than `other`.
  // Both must be valid.
  int CompareTo(const Version& other) const;

  // The components joined by dots; "invalid" for an invalid version.
  std::string GetString() const;
  const std::vector<uint32_t>& components() const { return components_; }

 private:
  std::vector<uint32_t> components_;
};

bool operator==(const Version& a, const Version& b);
bool operator<(const Version& a, const Version& b);

}  // namespace base

#endif  // BASE_VERSION_H_
