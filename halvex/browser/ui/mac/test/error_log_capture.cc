/*
 * Swaps in a log handler on construction and puts the former one back on destruction, so nested
 * captures must end in the reverse order of their start.
 */
#include "halvex/browser/ui/mac/test/error_log_capture.h"

#include <utility>

namespace halvex {

ScopedErrorLogCapture::ScopedErrorLogCapture() {
  previous_ = logging::SetLogMessageHandler(
      [this](logging::LogSeverity severity, const std::string& message) {
        // Other severities are dropped here, and nothing is passed on to `previous_`.
        if (severity == logging::LOGGING_ERROR) {
          std::lock_guard<std::mutex> hold(lock_);
          errors_.push_back(message);
        }
      });
}

ScopedErrorLogCapture::~ScopedErrorLogCapture() {
  logging::SetLogMessageHandler(std::move(previous_));
}

std::vector<std::string> ScopedErrorLogCapture::Take() {
  std::lock_guard<std::mutex> hold(lock_);
  return std::exchange(errors_, {});
}

}  // namespace halvex
