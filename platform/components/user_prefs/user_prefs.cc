/*
 * Attaches a PrefService pointer to a browser context as user data and reads it back under the
 * same key.
 */
#include "components/user_prefs/user_prefs.h"

#include <memory>

#include "base/supports_user_data.h"
#include "content/public/browser/browser_context.h"

namespace user_prefs {

namespace {

const char kUserPrefsKey[] = "UserPrefs";

// The context owns this holder, not the PrefService it points to, so destroying the holder leaves
// the preferences alone.
struct Holder : public base::SupportsUserData::Data {
  explicit Holder(PrefService* prefs) : prefs(prefs) {}
  PrefService* const prefs;
};

}  // namespace

// static
PrefService* UserPrefs::Get(content::BrowserContext* context) {
  auto* holder = context
                     ? static_cast<Holder*>(context->GetUserData(kUserPrefsKey))
                     : nullptr;
  return holder ? holder->prefs : nullptr;
}

// static
void UserPrefs::Set(content::BrowserContext* context, PrefService* prefs) {
  context->SetUserData(kUserPrefsKey, std::make_unique<Holder>(prefs));
}

}  // namespace user_prefs
