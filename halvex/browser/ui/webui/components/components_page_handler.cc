/*
 * Turns the component updater's records into the page's list and asks for updates on the page's
 * behalf. Updater events and finished updates both lead to BuildComponentList(), whose result is
 * sent whole, so the page never has to merge changes. With a null service nothing is observed, the
 * list is empty and update requests are dropped.
 */
#include "halvex/browser/ui/webui/components/components_page_handler.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/strings/utf_string_conversions.h"

namespace halvex {

using components::mojom::ComponentState;

ComponentState ToPageComponentState(int state) {
  // The run-action state shows as an update in progress.
  constexpr ComponentState kTable[] = {
      ComponentState::kNew,           ComponentState::kChecking,
      ComponentState::kCanUpdate,     ComponentState::kDownloading,
      ComponentState::kDecompressing, ComponentState::kPatching,
      ComponentState::kUpdating,      ComponentState::kUpdated,
      ComponentState::kUpToDate,      ComponentState::kUpdateError,
      ComponentState::kUpdating,
  };
  // The table has 11 entries in the order of the state numbers, so 10 is the last valid index: 10
  // gives kUpdating, while 11 and -1 give kOther.
  if (state < 0 || static_cast<size_t>(state) >= std::size(kTable)) {
    return ComponentState::kOther;
  }
  return kTable[state];
}

ComponentsPageHandler::ComponentsPageHandler(
    component_updater::ComponentUpdateService* service,
    mojo::PendingRemote<components::mojom::Page> page,
    mojo::PendingReceiver<components::mojom::PageHandler> handler)
    : service_(service),
      receiver_(this, std::move(handler)),
      page_(std::move(page)) {
  if (service_) {
    observation_.Observe(service_);
  }
}

ComponentsPageHandler::~ComponentsPageHandler() = default;

std::vector<components::mojom::ComponentPtr>
ComponentsPageHandler::BuildComponentList() const {
  std::vector<components::mojom::ComponentPtr> list;
  if (!service_) {
    return list;
  }
  for (const component_updater::ComponentInfo& info :
       service_->GetComponents()) {
    auto component = components::mojom::Component::New();
    component->id = info.id;
    component->name = base::UTF16ToUTF8(info.name);
    component->version =
        info.version.IsValid() ? info.version.GetString() : std::string();
    // Stays kNew when the updater has no details for the component yet.
    component->state = ComponentState::kNew;
    update_client::CrxUpdateItem item;
    if (service_->GetComponentDetails(info.id, &item)) {
      component->state = ToPageComponentState(static_cast<int>(item.state));
    }
    list.push_back(std::move(component));
  }
  return list;
}

void ComponentsPageHandler::GetComponents(GetComponentsCallback callback) {
  std::move(callback).Run(BuildComponentList());
}

void ComponentsPageHandler::UpdateComponent(const std::string& id) {
  if (!service_) {
    return;
  }
  // The weak pointer drops the completion if the handler is destroyed, as on a page reload, while
  // the update still runs.
  service_->GetOnDemandUpdater().OnDemandUpdate(
      id, update_client::Priority::FOREGROUND,
      base::BindOnce(&ComponentsPageHandler::OnUpdateDone,
                     weak_factory_.GetWeakPtr()));
}

void ComponentsPageHandler::OnEvent(const update_client::CrxUpdateItem& item) {
  // The item is not used: the list is read afresh from the service, so one event costs one full
  // list.
  page_->OnChanged(BuildComponentList());
}

void ComponentsPageHandler::OnUpdateDone(update_client::Error error) {
  // Pushes on failure too. An unknown id or a refused update raises no event, so this is the only
  // answer the page gets.
  page_->OnChanged(BuildComponentList());
}

}  // namespace halvex
