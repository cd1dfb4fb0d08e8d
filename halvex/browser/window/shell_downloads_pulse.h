// When a window's downloads button deserves a pulse: a download group of
// the profile the window showed before grew. Switching to another profile
// learns its counts first and never pulses.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_DOWNLOADS_PULSE_H_
#define HALVEX_BROWSER_WINDOW_SHELL_DOWNLOADS_PULSE_H_

#include <cstdint>
#include <map>
#include <string>

namespace halvex {

struct ShellDownloads;

class ShellDownloadsPulse {
 public:
  ShellDownloadsPulse();
  ShellDownloadsPulse(const ShellDownloadsPulse&) = delete;
  ShellDownloadsPulse& operator=(const ShellDownloadsPulse&) = delete;
  ~ShellDownloadsPulse();

  // Takes the record of the profile |profile_key| names (empty: none,
  // "private": off the record, else its directory name): learns its group
  // counts, and returns whether a pulse is due. The record's `started` is
  // the pulse count afterwards.
  bool Apply(const std::string& profile_key, ShellDownloads& downloads);

  uint32_t started() const { return started_; }
  const std::string& profile_key() const { return profile_key_; }

 private:
  bool known_ = false;
  std::string profile_key_;
  std::map<std::string, int> group_counts_;
  uint32_t started_ = 0;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_DOWNLOADS_PULSE_H_
