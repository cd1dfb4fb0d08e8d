/*
 * Gives each browser context its own manager, which passes translation questions to a service
 * chosen once, when the manager is made. GetForBrowserContext looks the manager up in the
 * context's user data and makes it there if needed, so the context owns it. The constructor takes
 * the test service if one is set and otherwise makes a MissingComponentService of its own; after
 * that the calls are simply forwarded. MissingComponentService answers its callbacks through
 * posted tasks, so they run after the asking call has returned.
 */
#include "chrome/browser/on_device_translation/service_controller_manager.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "components/prefs/pref_registry_simple.h"
#include "content/public/browser/browser_context.h"

namespace on_device_translation {

namespace {

// Read only by the manager's constructor, so changing it leaves existing managers with the service
// they already took. It is not owned and must outlive each manager that holds it.
TranslationService* g_service_for_testing = nullptr;

// The service as this build has it: the translation component is never
// installed, so a pair waits for it and no translator can be made.
class MissingComponentService : public TranslationService {
 public:
  std::vector<LanguagePack> GetInstalledLanguagePacks() override { return {}; }
  void CanTranslate(const url::Origin& origin,
                    const std::string& source_lang,
                    const std::string& target_lang,
                    CanTranslateCallback callback) override {
    // Posting keeps the callback from running inside the caller's own call. The calling sequence
    // needs a default task runner. The answer sent is 3, cast because the callback takes a plain
    // int32_t.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE,
        base::BindOnce(std::move(callback),
                       static_cast<int32_t>(
                           kAfterDownloadLibraryAndLanguagePackNotReady)));
  }
  void CreateTranslator(const url::Origin& origin,
                        const std::string& source_lang,
                        const std::string& target_lang,
                        CreateTranslatorCallback callback) override {
    // The code, 1, is wrapped in base::unexpected so that the callback receives a base::expected
    // without a value, not a null remote.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE,
        base::BindOnce(
            std::move(callback),
            base::expected<mojo::PendingRemote<mojom::OnDeviceTranslator>,
                           int32_t>(base::unexpected<int32_t>(
                static_cast<int32_t>(kInitializationFailed)))));
  }
};

// User data is looked up by the address of this array, not by its text, so storing and finding
// must both use this constant.
constexpr char kUserDataKey[] = "OnDeviceTranslationServiceControllerManager";

}  // namespace

// PrefService accepts only registered names, so this must run before the path is read or written.
void RegisterLocalStatePrefs(PrefRegistrySimple* registry) {
  registry->RegisterStringPref(kTranslateKitBinaryPath, std::string());
}

}  // namespace on_device_translation

// static
OnDeviceTranslationServiceControllerManager*
OnDeviceTranslationServiceControllerManager::GetForBrowserContext(
    content::BrowserContext* context) {
  if (!context) {
    return nullptr;
  }
  // The cast holds because the key is private to this file and only a manager is stored under it.
  auto* manager = static_cast<OnDeviceTranslationServiceControllerManager*>(
      context->GetUserData(on_device_translation::kUserDataKey));
  if (!manager) {
    auto made = std::make_unique<OnDeviceTranslationServiceControllerManager>();
    // The raw pointer is taken before the move, which leaves `made` null.
    manager = made.get();
    context->SetUserData(on_device_translation::kUserDataKey, std::move(made));
  }
  return manager;
}

// static
void OnDeviceTranslationServiceControllerManager::SetServiceForTesting(
    on_device_translation::TranslationService* service) {
  on_device_translation::g_service_for_testing = service;
}

OnDeviceTranslationServiceControllerManager::
    OnDeviceTranslationServiceControllerManager() {
  if (on_device_translation::g_service_for_testing) {
    service_ = on_device_translation::g_service_for_testing;
  } else {
    // own_service_ is filled only on this branch, while service_ is set on both. Calls therefore
    // go through service_ without a null check, and a test's service is never deleted here.
    own_service_ =
        std::make_unique<on_device_translation::MissingComponentService>();
    service_ = own_service_.get();
  }
}

OnDeviceTranslationServiceControllerManager::
    ~OnDeviceTranslationServiceControllerManager() = default;

void OnDeviceTranslationServiceControllerManager::CanTranslate(
    const url::Origin& origin,
    const std::string& source_lang,
    const std::string& target_lang,
    on_device_translation::CanTranslateCallback callback) {
  service_->CanTranslate(origin, source_lang, target_lang, std::move(callback));
}

std::vector<on_device_translation::LanguagePack>
OnDeviceTranslationServiceControllerManager::GetInstalledLanguagePacks() {
  return service_->GetInstalledLanguagePacks();
}

void OnDeviceTranslationServiceControllerManager::CreateTranslator(
    const url::Origin& origin,
    const std::string& source_lang,
    const std::string& target_lang,
    on_device_translation::CreateTranslatorCallback callback) {
  service_->CreateTranslator(origin, source_lang, target_lang,
                             std::move(callback));
}
