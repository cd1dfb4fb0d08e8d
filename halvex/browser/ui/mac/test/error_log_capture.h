// Collects the error-level log lines of the test's scope, from any thread.
#ifndef HALVEX_BROWSER_UI_MAC_TEST_ERROR_LOG_CAPTURE_H_
#define HALVEX_BROWSER_UI_MAC_TEST_ERROR_LOG_CAPTURE_H_

#include <mutex>
#include <string>
#include <vector>

#include "base/logging.h"

namespace halvex {

class ScopedErrorLogCapture {
 public:
  ScopedErrorLogCapture();
  ScopedErrorLogCapture(const ScopedErrorLogCapture&) = delete;
  ScopedErrorLogCapture& operator=(const ScopedErrorLogCapture&) = delete;
  ~ScopedErrorLogCapture();

  // The lines logged since the last call.
  std::vector<std::string> Take();

 private:
  logging::LogMessageHandler previous_;
  std::mutex lock_;
  std::vector<std::string> errors_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_TEST_ERROR_LOG_CAPTURE_H_
