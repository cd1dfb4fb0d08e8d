// Universally unique identifiers, kept as their 36-character lower-case
// text "xxxxxxxx-xxxx-4xxx-Nxxx-xxxxxxxxxxxx".
#ifndef BASE_UUID_H_
#define BASE_UUID_H_

#include <compare>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace base {

class Uuid {
 public:
  // A new random version-4 UUID (RFC 4122, section 4.4) from the secure
  // random source: 122 random bits, the version nibble 4 and the variant
  // bits 10.
  static Uuid GenerateRandomV4();

  // Formats 16 bytes as a version-4 UUID, setting the version and variant
  // bits. For tests and for callers that supply their own randomness.
  static Uuid FormatRandomDataAsV4(std::span<const uint8_t, 16> input);

  // Accepts the 8-4-4-4-12 hexadecimal form in any case; the result keeps
  // the lower-case text. Anything else gives an invalid Uuid. Any version
  // and variant are accepted.
  static Uuid ParseCaseInsensitive(std::string_view input);
  static Uuid ParseCaseInsensitive(std::u16string_view input);
  // The same, but only lower-case hexadecimal digits are accepted.
  static Uuid ParseLowercase(std::string_view input);
  static Uuid ParseLowercase(std::u16string_view input);

  // An invalid Uuid.
  Uuid();
  Uuid(const Uuid&);
  Uuid& operator=(const Uuid&);
  Uuid(Uuid&&) noexcept;
  Uuid& operator=(Uuid&&) noexcept;
  ~Uuid();

  bool is_valid() const { return !lowercase_.empty(); }

  // The lower-case text; empty for an invalid Uuid.
  const std::string& AsLowercaseString() const { return lowercase_; }

  friend bool operator==(const Uuid&, const Uuid&) = default;
  friend std::strong_ordering operator<=>(const Uuid& a, const Uuid& b) {
    return a.lowercase_ <=> b.lowercase_;
  }

 private:
  explicit Uuid(std::string lowercase);

  template <typename Char>
  static Uuid Parse(std::basic_string_view<Char> input, bool lowercase_only);

  std::string lowercase_;
};

std::ostream& operator<<(std::ostream& out, const Uuid& uuid);

struct UuidHash {
  size_t operator()(const Uuid& uuid) const;
};

}  // namespace base

#endif  // BASE_UUID_H_
