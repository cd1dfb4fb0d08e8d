/*
 * Formats printf-style arguments into std::string. The calls all end in StringAppendV, which runs
 * vsnprintf once to learn the length and once to write; the variadic forms open and close the
 * argument list around it.
 */
#include "base/strings/stringprintf.h"

#include <cstdio>
#include <vector>

#include "base/logging.h"

namespace base {

std::string StringPrintf(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  std::string result = StringPrintV(format, ap);
  va_end(ap);
  return result;
}

std::string StringPrintV(const char* format, va_list ap) {
  std::string result;
  StringAppendV(&result, format, ap);
  return result;
}

void StringAppendF(std::string* dst, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  StringAppendV(dst, format, ap);
  va_end(ap);
}

void StringAppendV(std::string* dst, const char* format, va_list ap) {
  // Measure first, then format into the exact space.
  va_list measure;
  // A vsnprintf pass uses up the list it reads, so each pass gets its own copy of ap.
  va_copy(measure, ap);
  const int length = vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  // On a formatting error dst keeps its old content, so StringPrintf then returns an empty string.
  if (length < 0) {
    LOG(ERROR) << "cannot format with " << format;
    return;
  }
  // The extra byte holds the terminating NUL that vsnprintf writes; the append leaves it out.
  std::vector<char> buffer(static_cast<size_t>(length) + 1);
  va_list print;
  va_copy(print, ap);
  vsnprintf(buffer.data(), buffer.size(), format, print);
  va_end(print);
  dst->append(buffer.data(), static_cast<size_t>(length));
}

}  // namespace base
