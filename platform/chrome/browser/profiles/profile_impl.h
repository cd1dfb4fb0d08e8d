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

 private:
  const base::FilePath path_;
  std::unique_ptr<PrefService> prefs_;
};

#endif  // CHROME_BROWSER_PROFILES_PROFILE_IMPL_H_
