// The flags storage over a preference service: the local state's list
// "browser.enabled_labs_experiments".
#ifndef COMPONENTS_FLAGS_UI_PREF_SERVICE_FLAGS_STORAGE_H_
#define COMPONENTS_FLAGS_UI_PREF_SERVICE_FLAGS_STORAGE_H_

#include <set>
#include <string>

#include "components/flags_ui/flags_storage.h"

class PrefRegistrySimple;
class PrefService;

namespace flags_ui {

namespace prefs {
inline constexpr char kAboutFlagsEntries[] = "browser.enabled_labs_experiments";
}  // namespace prefs

class PrefServiceFlagsStorage : public FlagsStorage {
 public:
  // `prefs` must outlive the storage.
  explicit PrefServiceFlagsStorage(PrefService* prefs);
  ~PrefServiceFlagsStorage() override;

  static void RegisterPrefs(PrefRegistrySimple* registry);

  // FlagsStorage: items of the list that are no text are skipped (and
  // logged) when read; names are written sorted.
  std::set<std::string> GetFlags() const override;
  bool SetFlags(const std::set<std::string>& flags) override;
  void CommitPendingWrites() override;

 private:
  PrefService* const prefs_;
};

}  // namespace flags_ui

#endif  // COMPONENTS_FLAGS_UI_PREF_SERVICE_FLAGS_STORAGE_H_
