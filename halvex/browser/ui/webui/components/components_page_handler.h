// The browser side of one components page: the components the component
// updater manages, pushed whole on every updater event and after every
// update the page asked for.
#ifndef HALVEX_BROWSER_UI_WEBUI_COMPONENTS_COMPONENTS_PAGE_HANDLER_H_
#define HALVEX_BROWSER_UI_WEBUI_COMPONENTS_COMPONENTS_PAGE_HANDLER_H_

#include <string>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "base/scoped_observation.h"
#include "components/component_updater/component_updater_service.h"
#include "halvex/browser/ui/webui/components/components.mojom.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace halvex {

// The page's state of a component-update state number: 0 to 9 as they
// are, the run-action state 10 as updating, anything later as other.
components::mojom::ComponentState ToPageComponentState(int state);

class ComponentsPageHandler
    : public components::mojom::PageHandler,
      public component_updater::ComponentUpdateService::Observer {
 public:
  // `service` may be null (no component updater); it outlives the handler.
  ComponentsPageHandler(
      component_updater::ComponentUpdateService* service,
      mojo::PendingRemote<components::mojom::Page> page,
      mojo::PendingReceiver<components::mojom::PageHandler> handler);
  ComponentsPageHandler(const ComponentsPageHandler&) = delete;
  ComponentsPageHandler& operator=(const ComponentsPageHandler&) = delete;
  ~ComponentsPageHandler() override;

  // The registered components in the updater's order.
  std::vector<components::mojom::ComponentPtr> BuildComponentList() const;

  // components::mojom::PageHandler:
  void GetComponents(GetComponentsCallback callback) override;
  void UpdateComponent(const std::string& id) override;

  // component_updater::ComponentUpdateService::Observer:
  void OnEvent(const update_client::CrxUpdateItem& item) override;

 private:
  void OnUpdateDone(update_client::Error error);

  component_updater::ComponentUpdateService* const service_;
  mojo::Receiver<components::mojom::PageHandler> receiver_;
  mojo::Remote<components::mojom::Page> page_;
  base::ScopedObservation<component_updater::ComponentUpdateService,
                          component_updater::ComponentUpdateService::Observer>
      observation_{this};
  base::WeakPtrFactory<ComponentsPageHandler> weak_factory_{this};
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_COMPONENTS_COMPONENTS_PAGE_HANDLER_H_
