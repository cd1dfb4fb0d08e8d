#include "halvex/browser/window/shell_translate_backend.h"

#include <memory>
#include <utility>

#include "base/command_line.h"
#include "base/no_destructor.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/language/language_model_manager_factory.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/translate/chrome_translate_client.h"
#include "components/language/core/browser/language_model.h"
#include "components/prefs/pref_service.h"
#include "components/translate/core/browser/translate_manager.h"
#include "components/translate/core/browser/translate_prefs.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "halvex/browser/window/shell_command_bar_model.h"

namespace halvex {

namespace {

constexpr char kTranslateBackendSwitch[] = "halvex-translate-backend";

ShellTranslateBackend* g_backend_for_testing = nullptr;

PrefService* ProfilePrefs(content::BrowserContext* context) {
  return Profile::FromBrowserContext(context)->GetPrefs();
}

}  // namespace

ShellTranslateResult::ShellTranslateResult() = default;
ShellTranslateResult::ShellTranslateResult(ShellTranslateResult&&) = default;
ShellTranslateResult& ShellTranslateResult::operator=(ShellTranslateResult&&) =
    default;
ShellTranslateResult::~ShellTranslateResult() = default;

std::u16string ShellTranslateBackend::SetupHint(
    content::BrowserContext* context) {
  return std::u16string();
}

int ShellTranslateBackend::MaxChars(content::BrowserContext* context) {
  return 3000;
}

int ShellTranslateBackend::Concurrency(content::BrowserContext* context) {
  return 2;
}

std::u16string ShellTranslateBackend::LanguageHint(
    content::BrowserContext* context,
    const url::Origin& origin,
    const std::string& source_language,
    const std::string& target_language,
    base::OnceClosure on_change) {
  return std::u16string();
}

std::string ShellEchoTranslateBackend::Id() const {
  return "echo";
}

std::u16string ShellEchoTranslateBackend::Name(
    content::BrowserContext* context) {
  return u"Echo";
}

void ShellEchoTranslateBackend::Translate(content::BrowserContext* context,
                                          const url::Origin& origin,
                                          const std::string& source_language,
                                          const std::string& target_language,
                                          std::vector<std::string> texts,
                                          ShellTranslateDone done) {
  ShellTranslateResult result;
  result.texts.reserve(texts.size());
  for (std::string& text : texts) {
    text.insert(0, "[\xE8\xAF\x91]");
    result.texts.emplace_back(std::move(text));
  }
  std::move(done).Run(std::move(result));
}

void ShellUntranslatedBackend::Translate(content::BrowserContext* context,
                                         const url::Origin& origin,
                                         const std::string& source_language,
                                         const std::string& target_language,
                                         std::vector<std::string> texts,
                                         ShellTranslateDone done) {
  ShellTranslateResult result;
  result.texts.resize(texts.size());
  std::move(done).Run(std::move(result));
}

std::string ShellOnDeviceTranslateBackend::Id() const {
  return "on_device";
}

std::u16string ShellOnDeviceTranslateBackend::Name(
    content::BrowserContext* context) {
  return u"TranslateKit";
}

std::string ShellOpenAITranslateBackend::Id() const {
  return "openai";
}

std::u16string ShellOpenAITranslateBackend::Name(
    content::BrowserContext* context) {
  const std::string& model =
      ProfilePrefs(context)->GetString(prefs::kTranslateOpenAiModel);
  if (!model.empty()) {
    return base::UTF8ToUTF16(model);
  }
  return PickUiText(u"OpenAI 兼容服务", u"OpenAI-compatible service");
}

ShellTranslateBackend* SelectTranslateBackend(
    content::BrowserContext* context) {
  // All three are made by the first call, in this order.
  static base::NoDestructor<ShellEchoTranslateBackend> echo;
  static base::NoDestructor<ShellOnDeviceTranslateBackend> on_device;
  static base::NoDestructor<ShellOpenAITranslateBackend> openai;
  if (g_backend_for_testing) {
    return g_backend_for_testing;
  }
  if (base::CommandLine::ForCurrentProcess()->GetSwitchValueASCII(
          kTranslateBackendSwitch) == "echo") {
    return echo.get();
  }
  if (ProfilePrefs(context)->GetString(prefs::kTranslateBackend) == "openai") {
    return openai.get();
  }
  return on_device.get();
}

void SetTranslateBackendForTesting(ShellTranslateBackend* backend) {
  g_backend_for_testing = backend;
}

bool IsShellTranslateEnabled(content::BrowserContext* context) {
  return ProfilePrefs(context)->GetString(prefs::kTranslateBackend) != "off";
}

std::string DefaultTranslateTargetLanguage(content::BrowserContext* context) {
  std::unique_ptr<translate::TranslatePrefs> translate_prefs =
      ChromeTranslateClient::CreateTranslatePrefs(ProfilePrefs(context));
  language::LanguageModelManager* models =
      LanguageModelManagerFactory::GetForBrowserContext(context);
  return translate::TranslateManager::GetTargetLanguage(
      translate_prefs.get(), models ? models->GetPrimaryModel() : nullptr,
      "und");
}

}  // namespace halvex
