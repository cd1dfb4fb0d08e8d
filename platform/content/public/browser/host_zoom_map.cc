/*
 * Stores zoom levels in separate maps for hosts, scheme and host pairs, and single pages, and
 * answers lookups from the most specific stored level down to the default. Setters change their
 * map first and notify subscribers afterwards, so a callback that queries the map sees the new
 * state. Temporary levels take no part in the host lookup; they show up in notifications and in
 * the full list. A change of the default level has its own callback list.
 */
#include "content/public/browser/host_zoom_map.h"

#include <cmath>
#include <utility>

#include "base/supports_user_data.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/zoom_level_delegate.h"

namespace content {

namespace {

const char kHostZoomMapKey[] = "HostZoomMap";

// Lets the context own the map as user data, since the map itself is not a Data type.
struct HostZoomMapHolder : public base::SupportsUserData::Data {
  explicit HostZoomMapHolder(std::unique_ptr<ZoomLevelDelegate> delegate)
      : map(std::move(delegate)) {}
  HostZoomMap map;
};

}  // namespace

// static
HostZoomMap* HostZoomMap::GetDefaultForBrowserContext(BrowserContext* context) {
  auto* holder =
      static_cast<HostZoomMapHolder*>(context->GetUserData(kHostZoomMapKey));
  if (!holder) {
    auto made =
        std::make_unique<HostZoomMapHolder>(context->CreateZoomLevelDelegate());
    // Taken before the move below, which leaves made empty.
    holder = made.get();
    context->SetUserData(kHostZoomMapKey, std::move(made));
    // Runs only once the map is stored in the context, so a delegate that asks for the context's
    // map while loading gets this one instead of making a second.
    if (ZoomLevelDelegate* delegate = holder->map.zoom_level_delegate()) {
      delegate->InitHostZoomMap(&holder->map);
    }
  }
  return &holder->map;
}

// static
double HostZoomMap::ZoomLevelToZoomFactor(double level) {
  // Level 2 gives 1.2 * 1.2 = 1.44, and level -1 about 0.83.
  return std::pow(1.2, level);
}

// static
double HostZoomMap::ZoomFactorToZoomLevel(double factor) {
  // A factor of 1.44 gives level 2. A factor of 0 gives minus infinity and a negative one NaN,
  // which is why the setters test for finite levels.
  return std::log(factor) / std::log(1.2);
}

HostZoomMap::HostZoomMap(std::unique_ptr<ZoomLevelDelegate> delegate)
    : delegate_(std::move(delegate)) {}

HostZoomMap::~HostZoomMap() = default;

void HostZoomMap::SetDefaultZoomLevel(double level) {
  // NaN compares unequal even to itself, so the equality test alone would let it through. Stored
  // host levels stay as they are when the default moves.
  if (!std::isfinite(level) || level == default_level_) {
    return;
  }
  default_level_ = level;
  default_changed_.Notify();
}

base::CallbackListSubscription HostZoomMap::AddDefaultZoomLevelChangedCallback(
    base::RepeatingClosure callback) {
  return default_changed_.Add(std::move(callback));
}

double HostZoomMap::GetZoomLevelForHostAndScheme(
    const std::string& scheme,
    const std::string& host) const {
  // With host a.test at 2 and https plus a.test at 1, an https page gets 1, an http page of that
  // host 2, and other hosts the default.
  if (auto it = scheme_host_levels_.find({scheme, host});
      it != scheme_host_levels_.end()) {
    return it->second;
  }
  if (auto it = host_levels_.find(host); it != host_levels_.end()) {
    return it->second;
  }
  return default_level_;
}

bool HostZoomMap::HasZoomLevel(const std::string& scheme,
                               const std::string& host) const {
  // A host's level counts under whatever scheme is asked for; the default and temporary levels do
  // not count.
  return scheme_host_levels_.contains({scheme, host}) ||
         host_levels_.contains(host);
}

void HostZoomMap::SetZoomLevelForHost(const std::string& host, double level) {
  if (host.empty()) {
    return;
  }
  // The default is never stored as a host's own level, so such a host follows later changes of the
  // default. Subscribers hear of it only if there was an entry to erase.
  if (!std::isfinite(level) || level == default_level_) {
    if (host_levels_.erase(host)) {
      Changed(ZOOM_CHANGED_FOR_HOST, std::string(), host, default_level_);
    }
    return;
  }
  // An existing entry keeps its old value here, so the test below can compare it with the new
  // level and skip the notification when nothing changes.
  auto [it, added] = host_levels_.try_emplace(host, level);
  if (!added && it->second == level) {
    return;
  }
  it->second = level;
  Changed(ZOOM_CHANGED_FOR_HOST, std::string(), host, level);
}

void HostZoomMap::SetZoomLevelForHostAndScheme(const std::string& scheme,
                                               const std::string& host,
                                               double level) {
  if (host.empty()) {
    return;
  }
  // Scheme first, as in the lookups; the same order is needed to find the entry again.
  const std::pair<std::string, std::string> key(scheme, host);
  if (!std::isfinite(level) || level == default_level_) {
    if (scheme_host_levels_.erase(key)) {
      Changed(ZOOM_CHANGED_FOR_SCHEME_AND_HOST, scheme, host, default_level_);
    }
    return;
  }
  auto [it, added] = scheme_host_levels_.try_emplace(key, level);
  if (!added && it->second == level) {
    return;
  }
  it->second = level;
  Changed(ZOOM_CHANGED_FOR_SCHEME_AND_HOST, scheme, host, level);
}

void HostZoomMap::SetTemporaryZoomLevel(int page_id,
                                        const std::string& host,
                                        double level) {
  if (!std::isfinite(level)) {
    return;
  }
  // Replaces the page's earlier level and notifies even if it is equal. A level equal to the
  // default is kept too, because the page's host may have a different one.
  temporary_levels_[page_id] = {host, level};
  Changed(ZOOM_CHANGED_TEMPORARY_ZOOM, std::string(), host, level);
}

void HostZoomMap::ClearTemporaryZoomLevel(int page_id) {
  auto it = temporary_levels_.find(page_id);
  if (it == temporary_levels_.end()) {
    return;
  }
  // Copied because erasing the entry destroys the string that the notification still needs.
  const std::string host = it->second.first;
  temporary_levels_.erase(it);
  Changed(ZOOM_CHANGED_TEMPORARY_ZOOM, std::string(), host, default_level_);
}

HostZoomMap::ZoomLevelVector HostZoomMap::GetAllZoomLevels() const {
  ZoomLevelVector levels;
  levels.reserve(host_levels_.size() + scheme_host_levels_.size() +
                 temporary_levels_.size());
  for (const auto& [host, level] : host_levels_) {
    levels.push_back({ZOOM_CHANGED_FOR_HOST, host, std::string(), level});
  }
  for (const auto& [key, level] : scheme_host_levels_) {
    // The key holds the scheme first, while the struct takes the host first.
    levels.push_back(
        {ZOOM_CHANGED_FOR_SCHEME_AND_HOST, key.second, key.first, level});
  }
  for (const auto& [page_id, entry] : temporary_levels_) {
    // The page id is left out, so two pages of one host at the same level give two equal entries.
    levels.push_back({ZOOM_CHANGED_TEMPORARY_ZOOM, entry.first, std::string(),
                      entry.second});
  }
  return levels;
}

base::CallbackListSubscription HostZoomMap::AddZoomLevelChangedCallback(
    ZoomLevelChangedCallback callback) {
  // The callback stays registered only as long as the caller keeps the returned subscription.
  return level_changed_.Add(std::move(callback));
}

void HostZoomMap::Changed(ZoomLevelChangeMode mode,
                          const std::string& scheme,
                          const std::string& host,
                          double level) {
  // The struct's order is host, then scheme, the reverse of the parameters.
  level_changed_.Notify(ZoomLevelChange{mode, host, scheme, level});
}

}  // namespace content
