#ifndef COMPONENTS_PREFS_PREF_OBSERVER_H_
#define COMPONENTS_PREFS_PREF_OBSERVER_H_

#include <string_view>

class PrefService;

// Told when the value of an observed preference has changed.
class PrefObserver {
 public:
  virtual void OnPreferenceChanged(PrefService* service,
                                   std::string_view pref_name) = 0;

 protected:
  virtual ~PrefObserver() = default;
};

#endif  // COMPONENTS_PREFS_PREF_OBSERVER_H_
