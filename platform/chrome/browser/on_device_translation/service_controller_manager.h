// The per-profile entry to the on-device translation service: whether a
// language pair can be translated, and translators for pairs. The answers
// come back on the UI thread, later. The service itself runs the
// translation component that the browser installs; where it is missing,
// every translator request fails.
#ifndef CHROME_BROWSER_ON_DEVICE_TRANSLATION_SERVICE_CONTROLLER_MANAGER_H_
#define CHROME_BROWSER_ON_DEVICE_TRANSLATION_SERVICE_CONTROLLER_MANAGER_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/supports_user_data.h"
#include "base/types/expected.h"
#include "components/services/on_device_translation/public/mojom/on_device_translator.mojom.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "url/origin.h"

class PrefRegistrySimple;

namespace content {
class BrowserContext;
}

namespace on_device_translation {

// The local-state preference holding the installed component's binary.
inline constexpr char kTranslateKitBinaryPath[] =
    "on_device_translation.translate_kit_binary_path";
void RegisterLocalStatePrefs(PrefRegistrySimple* registry);

// Availability codes of CanTranslate.
enum CanCreateTranslatorResult : int32_t {
  kReadily = 0,
  kAfterDownloadLibraryNotReady = 1,
  kAfterDownloadLanguagePackNotReady = 2,
  kAfterDownloadLibraryAndLanguagePackNotReady = 3,
  kNoNotSupportedLanguage = 4,
  kNoServiceCrashed = 5,
  kNoExceedsServiceCountLimitation = 6,
};

// Error codes of CreateTranslator.
enum CreateTranslatorError : int32_t {
  kInitializationFailed = 1,
  kLanguagePackNotInstalled = 2,
  kServiceUnavailable = 3,
};

using CanTranslateCallback = base::OnceCallback<void(int32_t result)>;
using CreateTranslatorCallback = base::OnceCallback<void(
    base::expected<mojo::PendingRemote<mojom::OnDeviceTranslator>, int32_t>)>;

// One installed language pack: it translates from `source` to `target`
// (the service's language codes).
struct LanguagePack {
  std::string source;
  std::string target;
  bool operator==(const LanguagePack&) const = default;
};

// What answers the manager's questions: the service as installed, or a
// test's own.
class TranslationService {
 public:
  virtual ~TranslationService() = default;
  // The installed language packs, in the service's order.
  virtual std::vector<LanguagePack> GetInstalledLanguagePacks() = 0;
  virtual void CanTranslate(const url::Origin& origin,
                            const std::string& source_lang,
                            const std::string& target_lang,
                            CanTranslateCallback callback) = 0;
  virtual void CreateTranslator(const url::Origin& origin,
                                const std::string& source_lang,
                                const std::string& target_lang,
                                CreateTranslatorCallback callback) = 0;
};

}  // namespace on_device_translation

class OnDeviceTranslationServiceControllerManager
    : public base::SupportsUserData::Data {
 public:
  // The profile's manager, made on first use; null for a null context.
  static OnDeviceTranslationServiceControllerManager* GetForBrowserContext(
      content::BrowserContext* context);
  // Every manager made from now on asks `service` (not owned; null ends
  // it).
  static void SetServiceForTesting(
      on_device_translation::TranslationService* service);

  OnDeviceTranslationServiceControllerManager();
  ~OnDeviceTranslationServiceControllerManager() override;

  void CanTranslate(const url::Origin& origin,
                    const std::string& source_lang,
                    const std::string& target_lang,
                    on_device_translation::CanTranslateCallback callback);
  std::vector<on_device_translation::LanguagePack> GetInstalledLanguagePacks();
  void CreateTranslator(
      const url::Origin& origin,
      const std::string& source_lang,
      const std::string& target_lang,
      on_device_translation::CreateTranslatorCallback callback);

 private:
  std::unique_ptr<on_device_translation::TranslationService> own_service_;
  on_device_translation::TranslationService* service_ = nullptr;
};

#endif  // CHROME_BROWSER_ON_DEVICE_TRANSLATION_SERVICE_CONTROLLER_MANAGER_H_
