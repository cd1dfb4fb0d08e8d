/*
 * Remembers, per profile, which extensions open their side panel on an action click. The choices
 * sit in an in-memory set that the profile owns through its user data.
 */
#include "chrome/browser/extensions/api/side_panel/side_panel_service.h"

#include <memory>
#include <utility>

#include "chrome/browser/profiles/profile.h"

namespace extensions {

namespace {
const char kServiceKey[] = "SidePanelService";
}  // namespace

// static
SidePanelService* SidePanelService::Get(Profile* profile) {
  if (!profile) {
    return nullptr;
  }
  if (auto* service =
          static_cast<SidePanelService*>(profile->GetUserData(kServiceKey))) {
    return service;
  }
  auto service = std::make_unique<SidePanelService>();
  // The pointer is taken before the move, which leaves `service` null.
  SidePanelService* raw = service.get();
  profile->SetUserData(kServiceKey, std::move(service));
  return raw;
}

SidePanelService::SidePanelService() = default;
SidePanelService::~SidePanelService() = default;

bool SidePanelService::HasSidePanelActionForTab(const Extension& extension,
                                                int tab_id) const {
  // A declared panel path, the permission and the extension's own opt-in must all hold, so an id
  // in the set is not enough by itself.
  return !extension.side_panel_path().empty() &&
         extension.HasAPIPermission("sidePanel") &&
         open_on_click_.count(extension.id()) > 0;
}

void SidePanelService::SetOpenSidePanelOnIconClick(const ExtensionId& id,
                                                   bool open) {
  if (open) {
    open_on_click_.insert(id);
  } else {
    open_on_click_.erase(id);
  }
}

}  // namespace extensions
