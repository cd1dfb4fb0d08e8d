// Keeps the hosts the user excluded on the footprints page out of history.
#ifndef HALVEX_BROWSER_CORE_FOOTPRINTS_FILTER_H_
#define HALVEX_BROWSER_CORE_FOOTPRINTS_FILTER_H_

namespace content {
class BrowserContext;
}

namespace history {
struct HistoryAddPageArgs;
}

namespace halvex {

// False when the host of `args.url` is an entry of the profile's
// halvex.footprints.excluded list, or lies below one (ends with "." and
// the entry). True without a context or a host. Does not ask the feature
// switch.
bool ShouldRecordInFootprints(content::BrowserContext* context,
                              const history::HistoryAddPageArgs& args);

}  // namespace halvex

#endif  // HALVEX_BROWSER_CORE_FOOTPRINTS_FILTER_H_
