/*
 * Remembers the last item count of each download group by id and reports a pulse when a count grew
 * while the same profile stayed shown.
 */
#include "halvex/browser/window/shell_downloads_pulse.h"

#include "halvex/browser/window/shell_downloads.h"

namespace halvex {

ShellDownloadsPulse::ShellDownloadsPulse() = default;
ShellDownloadsPulse::~ShellDownloadsPulse() = default;

bool ShellDownloadsPulse::Apply(const std::string& profile_key,
                                ShellDownloads& downloads) {
  // An empty key is legal and equals the initial profile_key_, so known_ is what keeps the very
  // first record from pulsing.
  const bool same_profile = known_ && profile_key_ == profile_key;
  known_ = true;
  profile_key_ = profile_key;
  bool pulse = false;
  for (const ShellDownloadGroup& group : downloads.groups) {
    // A new id starts at 0, so its first item counts as growth.
    int& count = group_counts_[group.id];
    const int now = static_cast<int>(group.items.size());
    if (same_profile && count < now) {
      pulse = true;
    }
    count = now;
  }
  if (pulse) {
    ++started_;
  }
  downloads.started = started_;
  return pulse;
}

}  // namespace halvex
