/*
 * Keeps a list of registered components and runs at most one update per component at a time.
 * OnDemandUpdate marks the id as updating, reports the checking state and hands the work to the
 * source, whose progress comes back through SetState and whose result comes back through
 * OnUpdateDone. SetState is the one place that creates details and notifies observers. Callbacks
 * given to the source hold weak pointers, so answers that arrive after the service is destroyed
 * are dropped.
 */
#include "components/component_updater/component_updater_service.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/sequenced_task_runner.h"

namespace component_updater {

using update_client::ComponentState;
using update_client::Error;

ComponentUpdateService::ComponentUpdateService(
    std::unique_ptr<UpdateSource> source)
    : source_(std::move(source)) {}

ComponentUpdateService::~ComponentUpdateService() = default;

void ComponentUpdateService::AddObserver(Observer* observer) {
  observers_.AddObserver(observer);
}

void ComponentUpdateService::RemoveObserver(Observer* observer) {
  observers_.RemoveObserver(observer);
}

bool ComponentUpdateService::RegisterComponent(
    const ComponentRegistration& registration) {
  // Ids must be unique because Find and GetComponentDetails stop at the first match. On a
  // duplicate the earlier registration stays as it was.
  if (registration.app_id.empty() || Find(registration.app_id)) {
    LOG(WARNING) << "Components: not registering "
                 << (registration.app_id.empty()
                         ? "a component without id"
                         : registration.app_id + " a second time");
    return false;
  }
  // Details start as null, which GetComponentDetails reports as false until SetState first runs
  // for the component.
  components_.push_back({registration, nullptr});
  return true;
}

std::vector<ComponentInfo> ComponentUpdateService::GetComponents() const {
  std::vector<ComponentInfo> infos;
  infos.reserve(components_.size());
  for (const Component& component : components_) {
    infos.push_back({component.registration.app_id,
                     base::UTF8ToUTF16(component.registration.name),
                     component.registration.version});
  }
  return infos;
}

bool ComponentUpdateService::GetComponentDetails(
    const std::string& id,
    update_client::CrxUpdateItem* item) const {
  for (const Component& component : components_) {
    if (component.registration.app_id == id) {
      // `item` is left untouched whenever the result is false.
      if (!component.details) {
        return false;
      }
      *item = *component.details;
      return true;
    }
  }
  return false;
}

void ComponentUpdateService::OnDemandUpdate(const std::string& id,
                                            update_client::Priority priority,
                                            Callback callback) {
  Component* component = Find(id);
  if (!component || updating_.count(id)) {
    const Error error =
        component ? Error::UPDATE_IN_PROGRESS : Error::INVALID_ARGUMENT;
    // Posted so that the caller does not get its answer inside its own call. This task does not
    // depend on the service and still runs if the service is destroyed first.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(std::move(callback), error));
    return;
  }
  // Marked before SetState because observers run inside that call; one that asks for the same id
  // again gets UPDATE_IN_PROGRESS.
  updating_.insert(id);
  SetState(id, ComponentState::kChecking);
  if (!source_) {
    // Nowhere to check: the check fails, as a check whose server cannot be
    // reached does.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE,
        base::BindOnce(&ComponentUpdateService::OnUpdateDone,
                       weak_factory_.GetWeakPtr(), id, std::move(callback),
                       Error::UPDATE_CHECK_ERROR, base::Version()));
    return;
  }
  // The id is bound into both callbacks, so the component is looked up again for each answer
  // instead of being remembered by pointer.
  source_->Update(
      id, component->registration.version, priority,
      base::BindRepeating(&ComponentUpdateService::SetState,
                          weak_factory_.GetWeakPtr(), id),
      base::BindOnce(&ComponentUpdateService::OnUpdateDone,
                     weak_factory_.GetWeakPtr(), id, std::move(callback)));
}

// The result is null for an unknown id. The pointer lasts until the next registration, which may
// move the vector's elements.
ComponentUpdateService::Component* ComponentUpdateService::Find(
    const std::string& id) {
  for (Component& component : components_) {
    if (component.registration.app_id == id) {
      return &component;
    }
  }
  return nullptr;
}

void ComponentUpdateService::SetState(const std::string& id,
                                      ComponentState state) {
  Component* component = Find(id);
  if (!component) {
    return;
  }
  // The item is created at the first state change and reused later. Its error is not reset here,
  // so a new check still shows the error of the last finished update.
  if (!component->details) {
    component->details = std::make_unique<update_client::CrxUpdateItem>();
    component->details->id = id;
  }
  component->details->state = state;
  // Copied at each change, so an event sent after a successful update already carries the new
  // version.
  component->details->version = component->registration.version;
  // Observers get a copy, so all of them see the same state even if one of them starts another
  // update while being notified.
  const update_client::CrxUpdateItem item = *component->details;
  for (Observer& observer : observers_) {
    observer.OnEvent(item);
  }
}

void ComponentUpdateService::OnUpdateDone(const std::string& id,
                                          Callback callback,
                                          Error error,
                                          const base::Version& version) {
  // Cleared before observers and the callback run, so either of them may start the next update of
  // this id.
  updating_.erase(id);
  Component* component = Find(id);
  if (component && component->details) {
    // Stored before SetState below, so that the final event carries the error as well as the
    // state.
    component->details->error = error;
    ComponentState state = ComponentState::kUpdateError;
    if (error == Error::NONE) {
      // With 1.2 installed, 1.3 counts as newer and is recorded; 1.2, 1.1 or an invalid version
      // means up to date and leaves the record alone. If no valid version is installed, any valid
      // one is newer.
      const bool newer =
          version.IsValid() &&
          (!component->registration.version.IsValid() ||
           version.CompareTo(component->registration.version) > 0);
      if (newer) {
        component->registration.version = version;
      }
      state = newer ? ComponentState::kUpdated : ComponentState::kUpToDate;
    } else {
      LOG(WARNING) << "Components: updating " << id << " failed with error "
                   << static_cast<int>(error);
    }
    SetState(id, state);
  }
  // Runs last, after the observers have heard the final state; no member is used after it.
  std::move(callback).Run(error);
}

}  // namespace component_updater
