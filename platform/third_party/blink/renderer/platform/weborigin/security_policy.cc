/*
 * Keeps a process-wide list of exceptions that let one origin reach URLs of another scheme and
 * host. Entries are appended under a mutex, and SecurityOrigin's checks scan them under the same
 * mutex until one matches. Origins are stored and compared in serialized form, which is why opaque
 * ones are turned away both when adding and when asking.
 */
#include "third_party/blink/renderer/platform/weborigin/security_policy.h"

#include <mutex>
#include <vector>

#include "base/strings/string_util.h"
#include "third_party/blink/renderer/platform/weborigin/security_origin.h"

namespace blink {

namespace {

// One exception: `source_origin` is the serialized origin of the page, the other fields describe
// the URLs it may reach.
struct Entry {
  std::string source_origin;
  std::string protocol;
  std::string host;
  bool allow_subdomains;
};

struct AllowList {
  std::mutex lock;
  std::vector<Entry> entries;
};

AllowList& GetAllowList() {
  static AllowList* list = new AllowList;
  return *list;
}

// The dot put before the host keeps the match on a label boundary: with subdomains allowed, an
// entry for a.test matches x.a.test but not xa.test.
bool HostMatches(const Entry& entry, std::string_view host) {
  if (host == entry.host) {
    return true;
  }
  return entry.allow_subdomains && base::EndsWith(host, "." + entry.host);
}

}  // namespace

// static
void SecurityPolicy::AddOriginAccessAllowListEntry(
    const SecurityOrigin& source_origin,
    const std::string& destination_protocol,
    const std::string& destination_host,
    bool allow_destination_subdomains) {
  // An opaque origin equals no other origin: an entry for it would match
  // every opaque page.
  if (source_origin.IsOpaque()) {
    return;
  }
  AllowList& list = GetAllowList();
  std::lock_guard<std::mutex> hold(list.lock);
  // Duplicates are kept; they cost scan time but do not change an answer.
  list.entries.push_back({source_origin.ToString(), destination_protocol,
                          destination_host, allow_destination_subdomains});
}

// static
void SecurityPolicy::ClearOriginAccessListForTesting() {
  AllowList& list = GetAllowList();
  std::lock_guard<std::mutex> hold(list.lock);
  list.entries.clear();
}

// static
bool SecurityPolicy::IsOriginAccessAllowed(const SecurityOrigin& active_origin,
                                           const GURL& url) {
  // Opaque origins all serialize to "null", so comparing text would confuse unrelated ones.
  if (active_origin.IsOpaque()) {
    return false;
  }
  const std::string source = active_origin.ToString();
  AllowList& list = GetAllowList();
  std::lock_guard<std::mutex> hold(list.lock);
  for (const Entry& entry : list.entries) {
    // Origin, scheme and host must all match within the same entry; the port and path of `url`
    // play no part.
    if (entry.source_origin == source && url.SchemeIs(entry.protocol) &&
        HostMatches(entry, url.host_piece())) {
      return true;
    }
  }
  return false;
}

}  // namespace blink
