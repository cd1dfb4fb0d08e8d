// Hears of a profile's end.
#ifndef CHROME_BROWSER_PROFILES_PROFILE_OBSERVER_H_
#define CHROME_BROWSER_PROFILES_PROFILE_OBSERVER_H_

#include "base/observer_list_types.h"

class Profile;

class ProfileObserver : public base::CheckedObserver {
 public:
  // Before the profile's services go; an observer may stop observing here.
  virtual void OnProfileWillBeDestroyed(Profile* profile) {}

 protected:
  ~ProfileObserver() override = default;
};

#endif  // CHROME_BROWSER_PROFILES_PROFILE_OBSERVER_H_
