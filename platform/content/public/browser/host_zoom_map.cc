#include "content/public/browser/host_zoom_map.h"

#include <cmath>
#include <utility>

#include "base/supports_user_data.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/zoom_level_delegate.h"

namespace content {

namespace {

const char kHostZoomMapKey[] = "HostZoomMap";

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
    holder = made.get();
    context->SetUserData(kHostZoomMapKey, std::move(made));
    if (ZoomLevelDelegate* delegate = holder->map.zoom_level_delegate()) {
      delegate->InitHostZoomMap(&holder->map);
    }
  }
  return &holder->map;
}

// static
double HostZoomMap::ZoomLevelToZoomFactor(double level) {
  return std::pow(1.2, level);
}

HostZoomMap::HostZoomMap(std::unique_ptr<ZoomLevelDelegate> delegate)
    : delegate_(std::move(delegate)) {}

HostZoomMap::~HostZoomMap() = default;

void HostZoomMap::SetDefaultZoomLevel(double level) {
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

}  // namespace content
