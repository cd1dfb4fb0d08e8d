// A profile on disk: its folder holds the "Preferences" file, read when
// the profile is made and written back when it goes away.
#ifndef CHROME_BROWSER_PROFILES_PROFILE_IMPL_H_
#define CHROME_BROWSER_PROFILES_PROFILE_IMPL_H_

#include <memory>
#include <string>

#include "base/files/file_path.h"
#include "chrome/browser/profiles/profile.h"

class ProfileImpl : public Profile {
 public:
  // Creates `path` when missing, registers the profile preferences for
  // `locale`, loads them and runs the migrations.
  ProfileImpl(const base::FilePath& path, const std::string& locale);
  ~ProfileImpl() override;

  base::FilePath GetPath() const override;
  bool IsOffTheRecord() const override;
  PrefService* GetPrefs() override;
  const PrefService* GetPrefs() const override;
  Profile* GetOriginalProfile() override;
  Profile* GetPrimaryOTRProfile(bool create_if_needed) override;
  bool HasPrimaryOTRProfile() override;
  void DestroyOffTheRecordProfile(Profile* otr_profile) override;

 private:
  const base::FilePath path_;
  std::unique_ptr<PrefService> prefs_;
  std::unique_ptr<Profile> off_the_record_profile_;
};

#endif  // CHROME_BROWSER_PROFILES_PROFILE_IMPL_H_
