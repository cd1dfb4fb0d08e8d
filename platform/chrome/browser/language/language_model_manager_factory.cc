/*
 * Makes a language model manager the first time a browser context asks and keeps it as that
 * context's user data, so later calls return the same one. The key is looked up on the context
 * itself, so an off-the-record context gets a manager of its own.
 */
#include "chrome/browser/language/language_model_manager_factory.h"

#include <memory>
#include <string>

#include "base/supports_user_data.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/profiles/profile.h"
#include "components/language/core/browser/language_model.h"

namespace {

const char kLanguageModelManagerKey[] = "LanguageModelManager";

struct ManagerHolder : public base::SupportsUserData::Data {
  explicit ManagerHolder(std::unique_ptr<language::LanguageModel> primary)
      : manager(std::move(primary)) {}
  language::LanguageModelManager manager;
};

}  // namespace

// static
language::LanguageModelManager*
LanguageModelManagerFactory::GetForBrowserContext(
    content::BrowserContext* context) {
  if (!context) {
    return nullptr;
  }
  auto* holder = static_cast<ManagerHolder*>(
      context->GetUserData(kLanguageModelManagerKey));
  if (!holder) {
    // Read once, at creation: a manager already made is not given a later locale. Without a
    // browser process the locale is empty.
    std::string locale =
        g_browser_process ? g_browser_process->GetApplicationLocale() : "";
    auto made = std::make_unique<ManagerHolder>(
        std::make_unique<language::BaselineLanguageModel>(
            Profile::FromBrowserContext(context)->GetPrefs(),
            std::move(locale)));
    // Must come before the move, which leaves `made` null.
    holder = made.get();
    context->SetUserData(kLanguageModelManagerKey, std::move(made));
  }
  return &holder->manager;
}
