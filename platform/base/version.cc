/*
 * Turns dotted text into a list of 32-bit numbers, then orders and prints it. The parsing
 * constructor collects the parts in a local vector and moves it into place only after
 * ParseComponent has accepted each one, so a failed parse leaves the object empty, which is how
 * invalidity is stored. Both operators go through CompareTo and therefore CHECK that the two sides
 * are valid.
 */
#include "base/version.h"

#include <algorithm>
#include <limits>

#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"

namespace base {

namespace {

bool ParseComponent(std::string_view text, uint32_t* out) {
  // Ten digits are enough for 4294967295, and the cap keeps the 64-bit sum below from overflowing
  // before the range check.
  if (text.empty() || text.size() > 10) {
    return false;
  }
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') {
      return false;
    }
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  if (value > std::numeric_limits<uint32_t>::max()) {
    return false;
  }
  *out = static_cast<uint32_t>(value);
  return true;
}

}  // namespace

Version::Version() = default;

Version::Version(std::string_view version_str) {
  std::vector<uint32_t> parsed;
  // Empty parts and spaces are kept so that "1..2" and " 1" fail in ParseComponent.
  for (std::string_view part :
       SplitStringPiece(version_str, ".", KEEP_WHITESPACE, SPLIT_WANT_ALL)) {
    uint32_t value = 0;
    if (!ParseComponent(part, &value)) {
      return;
    }
    parsed.push_back(value);
  }
  components_ = std::move(parsed);
}

Version::Version(const Version&) = default;
Version& Version::operator=(const Version&) = default;
Version::~Version() = default;

int Version::CompareTo(const Version& other) const {
  CHECK(IsValid());
  CHECK(other.IsValid());
  const size_t count = std::max(components_.size(), other.components_.size());
  for (size_t i = 0; i < count; ++i) {
    const uint32_t mine = i < components_.size() ? components_[i] : 0;
    const uint32_t theirs =
        i < other.components_.size() ? other.components_[i] : 0;
    if (mine != theirs) {
      return mine < theirs ? -1 : 1;
    }
  }
  return 0;
}

std::string Version::GetString() const {
  if (!IsValid()) {
    return "invalid";
  }
  std::string text;
  for (size_t i = 0; i < components_.size(); ++i) {
    if (i) {
      text += '.';
    }
    text += NumberToString(components_[i]);
  }
  return text;
}

bool operator==(const Version& a, const Version& b) {
  return a.CompareTo(b) == 0;
}

bool operator<(const Version& a, const Version& b) {
  return a.CompareTo(b) < 0;
}

}  // namespace base
