// Helpers for tests and benchmarks of the library: generated libraries and
// a recorder of log lines.
#ifndef HALVEX_BROWSER_LIBRARY_TEST_LIBRARY_TEST_UTIL_H_
#define HALVEX_BROWSER_LIBRARY_TEST_LIBRARY_TEST_UTIL_H_

#include <mutex>
#include <string>
#include <vector>

#include "base/logging.h"
#include "halvex/browser/library/library_records.h"

namespace halvex {

// Builds libraries of a given shape with deterministic ids and contents.
class LibraryFixtureBuilder {
 public:
  // `space_count` spaces of `entries_per_space` entries each. In every space
  // the entries are spread evenly over the top level and a chain of
  // `depth` nested folders (the last one `depth` levels down).
  std::vector<LibrarySpace> Build(int space_count,
                                  int entries_per_space,
                                  int depth);

  // The id of the last entry built, the deepest of the last space.
  const std::string& last_entry_id() const { return last_entry_id_; }

 private:
  int next_ = 0;
  std::string last_entry_id_;
};

// Records every log line while alive.
class ScopedLogRecorder {
 public:
  ScopedLogRecorder();
  ScopedLogRecorder(const ScopedLogRecorder&) = delete;
  ScopedLogRecorder& operator=(const ScopedLogRecorder&) = delete;
  ~ScopedLogRecorder();

  struct Line {
    logging::LogSeverity severity;
    std::string message;
  };
  std::vector<Line> lines() const;
  // Whether a line of `severity` contains `text`.
  bool Contains(logging::LogSeverity severity, const std::string& text) const;
  // Lines of `severity` or worse.
  int CountAtLeast(logging::LogSeverity severity) const;

 private:
  mutable std::mutex lock_;
  std::vector<Line> lines_;
  logging::LogMessageHandler previous_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_LIBRARY_TEST_LIBRARY_TEST_UTIL_H_
