// How preferences of the types JSON has no form for are kept as values.
#ifndef COMPONENTS_PREFS_PREF_VALUE_UTIL_H_
#define COMPONENTS_PREFS_PREF_VALUE_UTIL_H_

#include <cstdint>
#include <optional>

#include "base/files/file_path.h"
#include "base/time/time.h"
#include "base/values.h"

namespace prefs_internal {

base::Value Int64ToValue(int64_t value);
std::optional<int64_t> ValueToInt64(const base::Value& value);

// Microseconds since 1601-01-01 UTC as a decimal string; the null time is
// "0".
base::Value TimeToValue(base::Time time);
std::optional<base::Time> ValueToTime(const base::Value& value);

base::Value FilePathToValue(const base::FilePath& path);
std::optional<base::FilePath> ValueToFilePath(const base::Value& value);

}  // namespace prefs_internal

#endif  // COMPONENTS_PREFS_PREF_VALUE_UTIL_H_
