// The component updater: the components registered with it (id, name,
// installed version), their update details, observers told of every
// state change, and updates on request. Where updates come from is an
// `UpdateSource`; a service without one ends every update in an update
// error.
#ifndef COMPONENTS_COMPONENT_UPDATER_COMPONENT_UPDATER_SERVICE_H_
#define COMPONENTS_COMPONENT_UPDATER_COMPONENT_UPDATER_SERVICE_H_

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "base/version.h"
#include "components/update_client/update_client.h"

namespace component_updater {

struct ComponentRegistration {
  std::string app_id;
  std::string name;
  base::Version version;
};

// A registered component as the service lists it.
struct ComponentInfo {
  std::string id;
  std::u16string name;
  base::Version version;
};

// Runs one component's update: reports the states it passes through with
// `progress` (as often as it likes) and ends with `done` (its error, and
// on success the version it installed). Both may run later, on the
// service's sequence.
class UpdateSource {
 public:
  using Progress =
      base::RepeatingCallback<void(update_client::ComponentState state)>;
  using Done = base::OnceCallback<void(update_client::Error error,
                                       const base::Version& version)>;

  virtual ~UpdateSource() = default;
  virtual void Update(const std::string& id,
                      const base::Version& installed,
                      update_client::Priority priority,
                      Progress progress,
                      Done done) = 0;
};

class OnDemandUpdater {
 public:
  using Callback = base::OnceCallback<void(update_client::Error error)>;

  virtual ~OnDemandUpdater() = default;
  // Updates the component `id` now. `callback` runs later, whatever the
  // outcome: INVALID_ARGUMENT for an id the service does not know,
  // UPDATE_IN_PROGRESS while that component updates already.
  virtual void OnDemandUpdate(const std::string& id,
                              update_client::Priority priority,
                              Callback callback) = 0;
};

class ComponentUpdateService : public OnDemandUpdater {
 public:
  class Observer : public base::CheckedObserver {
   public:
    // A component's state changed (or an update of it started or ended).
    virtual void OnEvent(const update_client::CrxUpdateItem& item) = 0;
  };

  // `source` may be null: the service then has nowhere to update from.
  explicit ComponentUpdateService(std::unique_ptr<UpdateSource> source);
  ComponentUpdateService(const ComponentUpdateService&) = delete;
  ComponentUpdateService& operator=(const ComponentUpdateService&) = delete;
  ~ComponentUpdateService() override;

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

  // False, changing nothing, for an empty or already registered id.
  bool RegisterComponent(const ComponentRegistration& registration);

  // The registered components, in the order they were registered.
  std::vector<ComponentInfo> GetComponents() const;

  // False for a component that has no update details yet (none was
  // checked since it was registered) or that is not registered.
  bool GetComponentDetails(const std::string& id,
                           update_client::CrxUpdateItem* item) const;

  OnDemandUpdater& GetOnDemandUpdater() { return *this; }

  // OnDemandUpdater:
  void OnDemandUpdate(const std::string& id,
                      update_client::Priority priority,
                      Callback callback) override;

 private:
  struct Component {
    ComponentRegistration registration;
    // Set once the component was first checked.
    std::unique_ptr<update_client::CrxUpdateItem> details;
  };

  Component* Find(const std::string& id);
  void SetState(const std::string& id, update_client::ComponentState state);
  void OnUpdateDone(const std::string& id,
                    Callback callback,
                    update_client::Error error,
                    const base::Version& version);

  std::unique_ptr<UpdateSource> source_;
  std::vector<Component> components_;
  std::set<std::string> updating_;
  base::ObserverList<Observer> observers_;
  base::WeakPtrFactory<ComponentUpdateService> weak_factory_{this};
};

}  // namespace component_updater

#endif  // COMPONENTS_COMPONENT_UPDATER_COMPONENT_UPDATER_SERVICE_H_
