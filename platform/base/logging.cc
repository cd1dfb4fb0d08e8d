/*
 * Collects a log line in a LogMessage's stream and sends it out from the destructor, when the
 * whole statement has been streamed. The line goes to the installed handler or else to stderr, and
 * a fatal one then aborts the process. The handler is shared by the whole process and guarded by
 * one lock.
 */
#include "base/logging.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>

namespace logging {
namespace {

int g_vlog_verbosity = 0;

std::mutex& HandlerLock() {
  static std::mutex lock;
  return lock;
}

LogMessageHandler& Handler() {
  static LogMessageHandler handler;
  return handler;
}

const char* SeverityName(LogSeverity severity) {
  switch (severity) {
    case LOGGING_INFO:
      return "INFO";
    case LOGGING_WARNING:
      return "WARNING";
    case LOGGING_ERROR:
      return "ERROR";
    case LOGGING_FATAL:
      return "FATAL";
    // VLOG(n) passes -n as the severity, so VLOG(2) arrives as -2 and lands here.
    default:
      return "VERBOSE";
  }
}

const char* BaseName(const char* file) {
  const char* slash = std::strrchr(file, '/');
  return slash ? slash + 1 : file;
}

}  // namespace

int GetVlogVerbosity() {
  return g_vlog_verbosity;
}

void SetVlogVerbosity(int level) {
  g_vlog_verbosity = level;
}

LogMessageHandler SetLogMessageHandler(LogMessageHandler handler) {
  std::lock_guard<std::mutex> guard(HandlerLock());
  LogMessageHandler previous = std::move(Handler());
  Handler() = std::move(handler);
  return previous;
}

LogMessage::LogMessage(const char* file, int line, LogSeverity severity)
    : file_(file), line_(line), severity_(severity) {}

LogMessage::LogMessage(const char* file, int line, const char* failed_condition)
    : file_(file), line_(line), severity_(LOGGING_FATAL) {
  stream_ << "Check failed: " << failed_condition << ". ";
}

LogMessage::~LogMessage() {
  const std::string message = stream_.str();
  {
    std::lock_guard<std::mutex> guard(HandlerLock());
    // The handler runs with the lock held, so it must not log or set a handler itself: std::mutex
    // is not recursive.
    if (Handler()) {
      Handler()(severity_, message);
    } else {
      std::cerr << "[" << SeverityName(severity_) << ":" << BaseName(file_)
                << "(" << line_ << ")] " << message << std::endl;
    }
  }
  // Goes to stderr even when a handler took the message, because the process ends here.
  if (severity_ == LOGGING_FATAL) {
    std::cerr << "[FATAL:" << BaseName(file_) << "(" << line_ << ")] "
              << message << std::endl;
    std::abort();
  }
}

}  // namespace logging
