// Destroys an off-the-record profile once its pages have had time to go:
// after a delay, provided it has no browser again by then. Also ends a
// regular profile that its manager gave up, once its browsers are gone.
#ifndef CHROME_BROWSER_PROFILES_PROFILE_DESTROYER_H_
#define CHROME_BROWSER_PROFILES_PROFILE_DESTROYER_H_

#include <memory>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/supports_user_data.h"
#include "base/time/time.h"

class Profile;

class ProfileDestroyer : public base::SupportsUserData::Data {
 public:
  // How long the destroyer waits.
  static constexpr base::TimeDelta kTimeout = base::Seconds(1);

  // Destroys |profile| (off the record) after kTimeout; asking again while
  // it waits changes nothing. A profile destroyed meanwhile is forgotten.
  static void DestroyOTRProfileWhenAppropriate(Profile* profile);
  // Takes |profile| (regular, no longer held by its manager) and destroys
  // it in a later task once it has no browser, looking again every
  // kTimeout while it has; then runs |destroyed|.
  static void DestroyProfileWhenAppropriate(std::unique_ptr<Profile> profile,
                                            base::OnceClosure destroyed);
  // Whether |profile| waits to be destroyed.
  static bool IsPending(Profile* profile);

  explicit ProfileDestroyer(Profile* profile);
  ProfileDestroyer(const ProfileDestroyer&) = delete;
  ProfileDestroyer& operator=(const ProfileDestroyer&) = delete;
  ~ProfileDestroyer() override;

 private:
  void Timeout();

  Profile* const profile_;
  base::WeakPtrFactory<ProfileDestroyer> weak_factory_{this};
};

#endif  // CHROME_BROWSER_PROFILES_PROFILE_DESTROYER_H_
