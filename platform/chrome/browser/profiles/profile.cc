#include "chrome/browser/profiles/profile.h"

#include "chrome/browser/profiles/profile_observer.h"

// static
Profile* Profile::FromBrowserContext(content::BrowserContext* context) {
  return static_cast<Profile*>(context);
}

Profile::Profile() = default;
Profile::~Profile() = default;

void Profile::AddObserver(ProfileObserver* observer) {
  observers_.AddObserver(observer);
}

void Profile::RemoveObserver(ProfileObserver* observer) {
  observers_.RemoveObserver(observer);
}

void Profile::ShutdownServices() {
  if (!shut_down_) {
    shut_down_ = true;
    for (ProfileObserver& observer : observers_) {
      observer.OnProfileWillBeDestroyed(this);
    }
  }
  ClearAllUserData();
}
