// The browsers of one profile. When the last browser of an off-the-record
// profile goes, the profile's leftovers go with it and the profile itself
// is destroyed shortly after.
#ifndef CHROME_BROWSER_UI_BROWSER_MANAGER_SERVICE_H_
#define CHROME_BROWSER_UI_BROWSER_MANAGER_SERVICE_H_

#include <vector>

#include "base/supports_user_data.h"

class Browser;
class Profile;

class BrowserManagerService : public base::SupportsUserData::Data {
 public:
  // |profile|'s service, made on first use.
  static BrowserManagerService* GetForProfile(Profile* profile);

  explicit BrowserManagerService(Profile* profile);
  BrowserManagerService(const BrowserManagerService&) = delete;
  BrowserManagerService& operator=(const BrowserManagerService&) = delete;
  ~BrowserManagerService() override;

  void AddBrowser(Browser* browser);
  void RemoveBrowser(Browser* browser);
  const std::vector<Browser*>& browsers() const { return browsers_; }

 private:
  Profile* const profile_;
  std::vector<Browser*> browsers_;
};

#endif  // CHROME_BROWSER_UI_BROWSER_MANAGER_SERVICE_H_
