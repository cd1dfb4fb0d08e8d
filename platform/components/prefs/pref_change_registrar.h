// Watches some preferences of one PrefService and runs a callback for each
// change; stops watching when destroyed.
#ifndef COMPONENTS_PREFS_PREF_CHANGE_REGISTRAR_H_
#define COMPONENTS_PREFS_PREF_CHANGE_REGISTRAR_H_

#include <map>
#include <string>
#include <string_view>

#include "base/functional/callback.h"
#include "components/prefs/pref_observer.h"

class PrefService;

class PrefChangeRegistrar final : public PrefObserver {
 public:
  using NamedChangeCallback = base::RepeatingCallback<void(const std::string&)>;

  PrefChangeRegistrar();
  PrefChangeRegistrar(const PrefChangeRegistrar&) = delete;
  PrefChangeRegistrar& operator=(const PrefChangeRegistrar&) = delete;
  ~PrefChangeRegistrar() override;

  // Must be called once before Add.
  void Init(PrefService* service);
  // Removes every observer and forgets the service.
  void Reset();

  // One callback per preference; adding a second is a programming error.
  void Add(std::string_view path, const base::RepeatingClosure& callback);
  void Add(std::string_view path, const NamedChangeCallback& callback);
  void Remove(std::string_view path);
  void RemoveAll();

  bool IsEmpty() const { return observers_.empty(); }
  bool IsObserved(std::string_view path) const;
  PrefService* prefs() { return service_; }

 private:
  // PrefObserver:
  void OnPreferenceChanged(PrefService* service,
                           std::string_view pref_name) override;

  PrefService* service_ = nullptr;
  std::map<std::string, NamedChangeCallback, std::less<>> observers_;
};

#endif  // COMPONENTS_PREFS_PREF_CHANGE_REGISTRAR_H_
