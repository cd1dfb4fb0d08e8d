// NSLog: one line of text on the standard error stream, printf-style, and
// the strings of rectangles that such lines hold. Tests can capture the
// lines instead.
#ifndef MAC_FOUNDATION_NS_LOG_H_
#define MAC_FOUNDATION_NS_LOG_H_

#include <string>
#include <vector>

#include "mac/foundation/ns_geometry.h"

// Writes the formatted line (printf conversions; %s for the strings of
// NSStringFromRect) to the standard error stream, or to the capture.
void NSLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// "{{x, y}, {width, height}}" with the shortest form of each number.
std::string NSStringFromRect(const NSRect& rect);

namespace mac {

// While it lives, NSLog lines are kept here instead of written out.
// Captures nest; the innermost one takes the lines.
class ScopedNSLogCapture {
 public:
  ScopedNSLogCapture();
  ScopedNSLogCapture(const ScopedNSLogCapture&) = delete;
  ScopedNSLogCapture& operator=(const ScopedNSLogCapture&) = delete;
  ~ScopedNSLogCapture();

  const std::vector<std::string>& lines() const { return lines_; }

 private:
  friend void ::NSLog(const char* format, ...);
  ScopedNSLogCapture* outer_;
  std::vector<std::string> lines_;
};

}  // namespace mac

#endif  // MAC_FOUNDATION_NS_LOG_H_
