/*
 * Implements a history entry as plain stored values plus an id drawn from a process-wide counter.
 * The virtual URL is stored just when it differs from the loaded one, and reads fall back to url_
 * otherwise.
 */
#include "content/browser/renderer_host/navigation_entry_impl.h"

#include <atomic>

namespace content {

namespace {

int NextUniqueId() {
  static std::atomic<int> last_id{0};
  return ++last_id;
}

}  // namespace

// static
std::unique_ptr<NavigationEntry> NavigationEntry::Create() {
  return std::make_unique<NavigationEntryImpl>();
}

NavigationEntryImpl::NavigationEntryImpl() : unique_id_(NextUniqueId()) {}

NavigationEntryImpl::~NavigationEntryImpl() = default;

const GURL& NavigationEntryImpl::GetURL() const {
  return url_;
}

void NavigationEntryImpl::SetURL(const GURL& url) {
  url_ = url;
}

const GURL& NavigationEntryImpl::GetVirtualURL() const {
  return virtual_url_.is_empty() ? url_ : virtual_url_;
}

void NavigationEntryImpl::SetVirtualURL(const GURL& url) {
  // Compared with url_ as it is now. Setting A while url_ is A stores nothing, so after a later
  // SetURL(B) the virtual URL reads as B.
  virtual_url_ = url == url_ ? GURL() : url;
}

const std::u16string& NavigationEntryImpl::GetTitle() const {
  return title_;
}

void NavigationEntryImpl::SetTitle(const std::u16string& title) {
  title_ = title;
}

base::Time NavigationEntryImpl::GetTimestamp() const {
  return timestamp_;
}

void NavigationEntryImpl::SetTimestamp(base::Time timestamp) {
  timestamp_ = timestamp;
}

int NavigationEntryImpl::GetUniqueID() const {
  return unique_id_;
}

}  // namespace content
