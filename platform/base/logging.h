// Logging and checks: LOG(severity), VLOG(level) with --v, CHECK and DCHECK.
#ifndef BASE_LOGGING_H_
#define BASE_LOGGING_H_

#include <functional>
#include <sstream>
#include <string>

namespace logging {

using LogSeverity = int;
inline constexpr LogSeverity LOGGING_VERBOSE = -1;
inline constexpr LogSeverity LOGGING_INFO = 0;
inline constexpr LogSeverity LOGGING_WARNING = 1;
inline constexpr LogSeverity LOGGING_ERROR = 2;
inline constexpr LogSeverity LOGGING_FATAL = 3;

// The verbosity set by --v (0 when absent). VLOG(n) prints when n <= it.
int GetVlogVerbosity();
void SetVlogVerbosity(int level);

// Every finished log line goes to the handler when one is set (tests use
// it to read what was logged); stderr otherwise. Returns the previous one.
using LogMessageHandler =
    std::function<void(LogSeverity severity, const std::string& message)>;
LogMessageHandler SetLogMessageHandler(LogMessageHandler handler);

class LogMessage {
 public:
  LogMessage(const char* file, int line, LogSeverity severity);
  LogMessage(const char* file, int line, const char* failed_condition);
  LogMessage(const LogMessage&) = delete;
  LogMessage& operator=(const LogMessage&) = delete;
  ~LogMessage();

  std::ostream& stream() { return stream_; }

 private:
  const char* file_;
  int line_;
  LogSeverity severity_;
  std::ostringstream stream_;
};

// Swallows the stream in the disabled branch of the macros below.
class LogMessageVoidify {
 public:
  void operator&(std::ostream&) {}
};

}  // namespace logging

#define LOG_SEVERITY_INFO ::logging::LOGGING_INFO
#define LOG_SEVERITY_WARNING ::logging::LOGGING_WARNING
#define LOG_SEVERITY_ERROR ::logging::LOGGING_ERROR
#define LOG_SEVERITY_FATAL ::logging::LOGGING_FATAL
#define LOG_SEVERITY_DFATAL ::logging::LOGGING_ERROR

#define LOG(severity) \
  ::logging::LogMessage(__FILE__, __LINE__, LOG_SEVERITY_##severity).stream()
#define LOG_IF(severity, condition) \
  !(condition) ? (void)0 : ::logging::LogMessageVoidify() & LOG(severity)
#define VLOG_IS_ON(level) ((level) <= ::logging::GetVlogVerbosity())
#define VLOG(level)                      \
  !VLOG_IS_ON(level)                     \
      ? (void)0                          \
      : ::logging::LogMessageVoidify() & \
            ::logging::LogMessage(__FILE__, __LINE__, -(level)).stream()
#define DVLOG(level) VLOG(level)
#define DLOG(severity) LOG(severity)

#define CHECK(condition)                 \
  (condition)                            \
      ? (void)0                          \
      : ::logging::LogMessageVoidify() & \
            ::logging::LogMessage(__FILE__, __LINE__, #condition).stream()
#define CHECK_EQ(a, b) CHECK((a) == (b))
#define CHECK_NE(a, b) CHECK((a) != (b))
#define CHECK_LT(a, b) CHECK((a) < (b))
#define CHECK_LE(a, b) CHECK((a) <= (b))
#define CHECK_GT(a, b) CHECK((a) > (b))
#define CHECK_GE(a, b) CHECK((a) >= (b))

#define DCHECK(condition) CHECK(condition)
#define DCHECK_EQ(a, b) CHECK_EQ(a, b)
#define DCHECK_NE(a, b) CHECK_NE(a, b)
#define DCHECK_LT(a, b) CHECK_LT(a, b)
#define DCHECK_LE(a, b) CHECK_LE(a, b)
#define DCHECK_GT(a, b) CHECK_GT(a, b)
#define DCHECK_GE(a, b) CHECK_GE(a, b)

#define NOTREACHED() CHECK(false)

#endif  // BASE_LOGGING_H_
