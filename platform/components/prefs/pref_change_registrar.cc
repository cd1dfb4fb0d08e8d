/*
 * Maps preference names to callbacks and registers itself with the PrefService once for each name;
 * a notification is then passed to the callback stored under its name. Init must come before Add.
 * The map and the registrations change together, so RemoveAll can undo them by walking the map.
 * The service is held by a plain pointer and must still be alive whenever observers are removed,
 * including on destruction.
 */
#include "components/prefs/pref_change_registrar.h"

#include "base/functional/bind.h"
#include "base/logging.h"
#include "components/prefs/pref_service.h"

namespace {

// Drops the name, so that plain closures fit the same map as named callbacks.
void RunClosure(const base::RepeatingClosure& closure, const std::string&) {
  closure.Run();
}

}  // namespace

PrefChangeRegistrar::PrefChangeRegistrar() = default;

PrefChangeRegistrar::~PrefChangeRegistrar() {
  RemoveAll();
}

void PrefChangeRegistrar::Init(PrefService* service) {
  // Switching services with entries left would later remove observers from a service that never
  // had them.
  CHECK(IsEmpty() || service_ == service)
      << "Init with another service while observing";
  service_ = service;
}

void PrefChangeRegistrar::Reset() {
  RemoveAll();
  service_ = nullptr;
}

void PrefChangeRegistrar::Add(std::string_view path,
                              const base::RepeatingClosure& callback) {
  Add(path, base::BindRepeating(&RunClosure, callback));
}

void PrefChangeRegistrar::Add(std::string_view path,
                              const NamedChangeCallback& callback) {
  CHECK(service_) << "PrefChangeRegistrar used before Init";
  CHECK(!IsObserved(path)) << "Already observing " << path;
  observers_.emplace(std::string(path), callback);
  service_->AddPrefObserver(path, this);
}

void PrefChangeRegistrar::Remove(std::string_view path) {
  auto it = observers_.find(path);
  if (it == observers_.end()) {
    return;
  }
  service_->RemovePrefObserver(path, this);
  observers_.erase(it);
}

void PrefChangeRegistrar::RemoveAll() {
  for (const auto& [path, callback] : observers_) {
    service_->RemovePrefObserver(path, this);
  }
  observers_.clear();
}

bool PrefChangeRegistrar::IsObserved(std::string_view path) const {
  return observers_.find(path) != observers_.end();
}

void PrefChangeRegistrar::OnPreferenceChanged(PrefService* service,
                                              std::string_view pref_name) {
  auto it = observers_.find(pref_name);
  if (it == observers_.end()) {
    return;
  }
  // Copied: the callback may remove itself.
  NamedChangeCallback callback = it->second;
  callback.Run(std::string(pref_name));
}
