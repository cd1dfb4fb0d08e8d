/*
 * Generates, parses, prints and hashes UUIDs held as lower-case text. Random bytes and accepted
 * input both end in the private string constructor, which checks nothing, so its callers must pass
 * text already in final form. A failed parse returns a default-constructed object, whose empty
 * text marks it invalid. As equal identifiers have equal text, hashing can work on the string
 * directly.
 */
#include "base/uuid.h"

#include <algorithm>
#include <array>
#include <functional>
#include <ostream>
#include <utility>

#include "base/rand_util.h"
#include "base/strings/string_util.h"

namespace base {

namespace {

constexpr size_t kUuidLength = 36;

bool IsHyphenPosition(size_t i) {
  return i == 8 || i == 13 || i == 18 || i == 23;
}

}  // namespace

template <typename Char>
Uuid Uuid::Parse(std::basic_string_view<Char> input, bool lowercase_only) {
  if (input.size() != kUuidLength) {
    return Uuid();
  }
  std::string text;
  text.reserve(kUuidLength);
  for (size_t i = 0; i < input.size(); ++i) {
    const Char c = input[i];
    if (IsHyphenPosition(i)) {
      if (c != '-') {
        return Uuid();
      }
    } else if (!IsHexDigit(c) || (lowercase_only && IsAsciiUpper(c))) {
      return Uuid();
    }
    // Only a hyphen or a hexadecimal digit gets this far, so narrowing a 16-bit character loses
    // nothing.
    text.push_back(static_cast<char>(ToLowerASCII(c)));
  }
  return Uuid(std::move(text));
}

Uuid Uuid::GenerateRandomV4() {
  std::array<uint8_t, 16> bytes;
  RandBytes(bytes);
  return FormatRandomDataAsV4(bytes);
}

Uuid Uuid::FormatRandomDataAsV4(std::span<const uint8_t, 16> input) {
  std::array<uint8_t, 16> bytes;
  std::copy(input.begin(), input.end(), bytes.begin());
  // Version 4 in the high nibble of byte 6; variant 10 in the top bits of
  // byte 8.
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);
  // For example 0xFF becomes 0x3F after the mask and 0xBF after the OR, so the digit written is
  // 'b'.
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(kUuidLength);
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Hyphens before bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 digits: 32 digits and 4
    // hyphens, 36 characters.
    if (i == 4 || i == 6 || i == 8 || i == 10) {
      text.push_back('-');
    }
    text.push_back(kHex[bytes[i] >> 4]);
    text.push_back(kHex[bytes[i] & 0xF]);
  }
  return Uuid(std::move(text));
}

Uuid Uuid::ParseCaseInsensitive(std::string_view input) {
  return Parse(input, false);
}
Uuid Uuid::ParseCaseInsensitive(std::u16string_view input) {
  return Parse(input, false);
}
Uuid Uuid::ParseLowercase(std::string_view input) {
  return Parse(input, true);
}
Uuid Uuid::ParseLowercase(std::u16string_view input) {
  return Parse(input, true);
}

Uuid::Uuid() = default;
Uuid::Uuid(const Uuid&) = default;
Uuid& Uuid::operator=(const Uuid&) = default;
Uuid::Uuid(Uuid&&) noexcept = default;
Uuid& Uuid::operator=(Uuid&&) noexcept = default;
Uuid::~Uuid() = default;

Uuid::Uuid(std::string lowercase) : lowercase_(std::move(lowercase)) {}

std::ostream& operator<<(std::ostream& out, const Uuid& uuid) {
  return out << uuid.AsLowercaseString();
}

size_t UuidHash::operator()(const Uuid& uuid) const {
  return std::hash<std::string>()(uuid.AsLowercaseString());
}

}  // namespace base
