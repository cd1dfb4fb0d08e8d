/*
 * Turns 64-bit integers, times and file paths into string values and back. Times go through the
 * integer pair, and the readers return nullopt for a value they cannot convert.
 */
#include "components/prefs/pref_value_util.h"

#include <charconv>
#include <string>

namespace prefs_internal {

namespace {

// Microseconds from 1601-01-01 to 1970-01-01.
constexpr int64_t kWindowsToUnixEpochMicroseconds = 11644473600LL * 1000000;

}  // namespace

base::Value Int64ToValue(int64_t value) {
  // A decimal string keeps all 64 bits, where a double is exact only up to 2^53.
  return base::Value(std::to_string(value));
}

std::optional<int64_t> ValueToInt64(const base::Value& value) {
  const std::string* text = value.GetIfString();
  if (!text || text->empty()) {
    return std::nullopt;
  }
  int64_t result = 0;
  auto [end, error] =
      std::from_chars(text->data(), text->data() + text->size(), result);
  // from_chars stops at the first character it cannot use, so "12x" parses as 12 but fails the end
  // check. A number beyond int64_t sets the error instead.
  if (error != std::errc() || end != text->data() + text->size()) {
    return std::nullopt;
  }
  return result;
}

base::Value TimeToValue(base::Time time) {
  if (time.is_null()) {
    return Int64ToValue(0);
  }
  // The Unix epoch itself has a delta of 0 and is written as "11644473600000000".
  return Int64ToValue(time.ToDeltaSinceUnixEpoch().InMicroseconds() +
                      kWindowsToUnixEpochMicroseconds);
}

std::optional<base::Time> ValueToTime(const base::Value& value) {
  std::optional<int64_t> microseconds = ValueToInt64(value);
  if (!microseconds) {
    return std::nullopt;
  }
  if (*microseconds == 0) {
    return base::Time();
  }
  return base::Time::FromDeltaSinceUnixEpoch(
      base::Microseconds(*microseconds - kWindowsToUnixEpochMicroseconds));
}

base::Value FilePathToValue(const base::FilePath& path) {
  return base::Value(path.AsUTF8Unsafe());
}

std::optional<base::FilePath> ValueToFilePath(const base::Value& value) {
  const std::string* text = value.GetIfString();
  if (!text) {
    return std::nullopt;
  }
  return base::FilePath::FromUTF8Unsafe(*text);
}

}  // namespace prefs_internal
