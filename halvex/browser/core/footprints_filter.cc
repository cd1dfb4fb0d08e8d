/*
 * Compares a page's host with the entries of the profile's exclusion list, answering true (record)
 * when there is nothing to compare.
 */
#include "halvex/browser/core/footprints_filter.h"

#include <string>
#include <string_view>

#include "base/values.h"
#include "chrome/browser/profiles/profile.h"
#include "components/history/core/browser/history_types.h"
#include "components/prefs/pref_service.h"
#include "halvex/browser/core/halvex_prefs.h"

namespace halvex {

bool ShouldRecordInFootprints(content::BrowserContext* context,
                              const history::HistoryAddPageArgs& args) {
  if (!context) {
    return true;
  }
  std::string host = args.url.host();
  if (host.empty()) {
    return true;
  }
  const PrefService* prefs = Profile::FromBrowserContext(context)->GetPrefs();
  if (!prefs) {
    return true;
  }
  for (const base::Value& entry : prefs->GetList(prefs::kFootprintsExcluded)) {
    const std::string* excluded = entry.GetIfString();
    if (!excluded) {
      continue;
    }
    // Exact bytes count: GURL lowercases hosts, so an entry "Upper.com" matches no web page.
    if (host == *excluded) {
      return false;
    }
    std::string_view host_view(host);
    if (host_view.size() > excluded->size() && host_view.ends_with(*excluded) &&
        host_view[host_view.size() - excluded->size() - 1] == '.') {
      return false;
    }
  }
  return true;
}

}  // namespace halvex
