/*
 * Holds one process-wide list of display-isolated schemes behind a mutex and answers the scheme
 * questions that SecurityOrigin asks before a display. The calls that register, look up, copy out
 * or clear the list take the lock for their whole body. The blob/filesystem and local-scheme
 * answers never touch the list: one compares constants, the other reads the url library's own
 * list.
 */
#include "third_party/blink/renderer/platform/weborigin/scheme_registry.h"

#include <algorithm>
#include <mutex>

#include "url/url_constants.h"
#include "url/url_util.h"

namespace blink {

namespace {

struct Lists {
  std::mutex lock;
  std::vector<std::string> display_isolated;
};

// Allocated on first use and never deleted, so no destructor runs at exit while another thread may
// still hold the lock.
Lists& GetLists() {
  static Lists* lists = new Lists;
  return *lists;
}

// Exact, case-sensitive comparison, so callers must pass schemes in the lower-case form GURL gives
// them.
bool Contains(const std::vector<std::string>& list, std::string_view scheme) {
  return std::find(list.begin(), list.end(), scheme) != list.end();
}

}  // namespace

// static
void SchemeRegistry::RegisterURLSchemeAsDisplayIsolated(
    std::string_view scheme) {
  Lists& lists = GetLists();
  std::lock_guard<std::mutex> hold(lists.lock);
  // Registering a scheme twice leaves a single entry.
  if (!Contains(lists.display_isolated, scheme)) {
    lists.display_isolated.emplace_back(scheme);
  }
}

// static
bool SchemeRegistry::ShouldTreatURLSchemeAsDisplayIsolated(
    std::string_view scheme) {
  Lists& lists = GetLists();
  std::lock_guard<std::mutex> hold(lists.lock);
  return !scheme.empty() && Contains(lists.display_isolated, scheme);
}

// static
std::vector<std::string> SchemeRegistry::GetDisplayIsolatedSchemes() {
  Lists& lists = GetLists();
  std::lock_guard<std::mutex> hold(lists.lock);
  // The copy is made before the lock is released, so callers can walk it without locking.
  return lists.display_isolated;
}

// static
bool SchemeRegistry::CanDisplayOnlyIfCanRequest(std::string_view scheme) {
  return scheme == url::kBlobScheme || scheme == url::kFileSystemScheme;
}

// static
bool SchemeRegistry::ShouldTreatURLSchemeAsLocal(std::string_view scheme) {
  return !scheme.empty() && Contains(url::GetLocalSchemes(), scheme);
}

// static
void SchemeRegistry::ResetForTesting() {
  Lists& lists = GetLists();
  std::lock_guard<std::mutex> hold(lists.lock);
  lists.display_isolated.clear();
}

}  // namespace blink
