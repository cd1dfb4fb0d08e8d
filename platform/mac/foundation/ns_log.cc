/*
 * Formats each line in full, then gives it to the innermost living capture or, without one, to
 * standard error. CurrentCapture() holds the top of a stack linked through outer_. Captures must
 * therefore be destroyed in the reverse order of their creation.
 */
#include "mac/foundation/ns_log.h"

#include <cstdarg>
#include <cstdio>

#include "base/strings/stringprintf.h"

namespace {

mac::ScopedNSLogCapture*& CurrentCapture() {
  static mac::ScopedNSLogCapture* capture = nullptr;
  return capture;
}

std::string ShortNumber(double value) {
  // Ten significant digits without trailing zeros: 3.25 stays "3.25", and 1e6 gives "1000000"
  // rather than an exponent.
  return base::StringPrintf("%.10g", value);
}

}  // namespace

void NSLog(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string line;
  base::StringAppendV(&line, format, args);
  va_end(args);
  if (mac::ScopedNSLogCapture* capture = CurrentCapture()) {
    capture->lines_.push_back(std::move(line));
    return;
  }
  std::fprintf(stderr, "%s\n", line.c_str());
}

std::string NSStringFromRect(const NSRect& rect) {
  return "{{" + ShortNumber(rect.origin.x) + ", " + ShortNumber(rect.origin.y) +
         "}, {" + ShortNumber(rect.size.width) + ", " +
         ShortNumber(rect.size.height) + "}}";
}

namespace mac {

ScopedNSLogCapture::ScopedNSLogCapture() : outer_(CurrentCapture()) {
  CurrentCapture() = this;
}

ScopedNSLogCapture::~ScopedNSLogCapture() {
  CurrentCapture() = outer_;
}

}  // namespace mac
