// A list of calls, each written as "Name(arg, arg)", that tests install to
// see what the window asked of its neighbours and of the operations whose
// bodies are not built yet.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_CALL_LOG_H_
#define HALVEX_BROWSER_WINDOW_SHELL_CALL_LOG_H_

#include <string>
#include <string_view>
#include <vector>

namespace halvex {

class ShellCallLog {
 public:
  ShellCallLog();
  ShellCallLog(const ShellCallLog&) = delete;
  ShellCallLog& operator=(const ShellCallLog&) = delete;
  ~ShellCallLog();

  void Add(std::string entry) { entries_.push_back(std::move(entry)); }
  const std::vector<std::string>& entries() const { return entries_; }
  // The entries that start with `prefix`, in order.
  std::vector<std::string> Matching(std::string_view prefix) const;
  void Clear() { entries_.clear(); }

 private:
  std::vector<std::string> entries_;
};

// The log that calls of unbuilt operations go to while it is installed.
ShellCallLog* GetInstalledShellCallLog();

class ScopedShellCallLog {
 public:
  explicit ScopedShellCallLog(ShellCallLog* log);
  ScopedShellCallLog(const ScopedShellCallLog&) = delete;
  ScopedShellCallLog& operator=(const ScopedShellCallLog&) = delete;
  ~ScopedShellCallLog();

 private:
  ShellCallLog* previous_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_CALL_LOG_H_
