// The off-the-record profile of a regular profile: it shares the regular
// profile's folder and preferences (read and changed there), and its
// services keep their state in memory only.
#ifndef CHROME_BROWSER_PROFILES_OFF_THE_RECORD_PROFILE_IMPL_H_
#define CHROME_BROWSER_PROFILES_OFF_THE_RECORD_PROFILE_IMPL_H_

#include "chrome/browser/profiles/profile.h"

class OffTheRecordProfileImpl : public Profile {
 public:
  // |original| owns the new profile and outlives it.
  explicit OffTheRecordProfileImpl(Profile* original);
  ~OffTheRecordProfileImpl() override;

  base::FilePath GetPath() const override;
  bool IsOffTheRecord() const override;
  PrefService* GetPrefs() override;
  const PrefService* GetPrefs() const override;
  Profile* GetOriginalProfile() override;
  Profile* GetPrimaryOTRProfile(bool create_if_needed) override;
  bool HasPrimaryOTRProfile() override;
  void DestroyOffTheRecordProfile(Profile* otr_profile) override;

 private:
  Profile* const original_;
};

#endif  // CHROME_BROWSER_PROFILES_OFF_THE_RECORD_PROFILE_IMPL_H_
