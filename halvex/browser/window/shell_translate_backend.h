// The translation backends: each turns one batch of page texts into
// translated texts. One instance of each lives for the whole process and
// serves every profile, which it receives with each call.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_TRANSLATE_BACKEND_H_
#define HALVEX_BROWSER_WINDOW_SHELL_TRANSLATE_BACKEND_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/types/expected.h"
#include "components/services/on_device_translation/public/mojom/on_device_translator.mojom.h"
#include "mojo/public/cpp/bindings/pending_remote.h"

namespace content {
class BrowserContext;
}

namespace url {
class Origin;
}

namespace halvex {

// The answer to one batch. Moved, never copied.
struct ShellTranslateResult {
  ShellTranslateResult();
  ShellTranslateResult(ShellTranslateResult&&);
  ShellTranslateResult& operator=(ShellTranslateResult&&);
  ShellTranslateResult(const ShellTranslateResult&) = delete;
  ShellTranslateResult& operator=(const ShellTranslateResult&) = delete;
  ~ShellTranslateResult();

  // One entry per input text, in input order; an absent entry leaves the
  // text as it is in the page.
  std::vector<std::optional<std::string>> texts;
  // Empty on success; else why the whole batch failed, for the user.
  std::u16string error;
};

using ShellTranslateDone = base::OnceCallback<void(ShellTranslateResult)>;

class ShellTranslateBackend {
 public:
  virtual ~ShellTranslateBackend() = default;

  // "echo", "on_device" or "openai".
  virtual std::string Id() const = 0;
  virtual std::u16string Name(content::BrowserContext* context) = 0;
  // Empty when the backend can be used for the profile now; else what the
  // user must set up.
  virtual std::u16string SetupHint(content::BrowserContext* context);
  // Characters of page text in one batch.
  virtual int MaxChars(content::BrowserContext* context);
  // Batches of one tab inside the backend at once.
  virtual int Concurrency(content::BrowserContext* context);
  // A note on the language pair, answered at once. A backend that may know
  // more later keeps `on_change` and runs it once then; the others destroy
  // it unrun.
  virtual std::u16string LanguageHint(content::BrowserContext* context,
                                      const url::Origin& origin,
                                      const std::string& source_language,
                                      const std::string& target_language,
                                      base::OnceClosure on_change);
  // Runs `done` exactly once, before returning or later on this sequence.
  virtual void Translate(content::BrowserContext* context,
                         const url::Origin& origin,
                         const std::string& source_language,
                         const std::string& target_language,
                         std::vector<std::string> texts,
                         ShellTranslateDone done) = 0;
};

// Marks every text "[译]" at once: for tests of the translation flow.
class ShellEchoTranslateBackend : public ShellTranslateBackend {
 public:
  std::string Id() const override;
  std::u16string Name(content::BrowserContext* context) override;
  void Translate(content::BrowserContext* context,
                 const url::Origin& origin,
                 const std::string& source_language,
                 const std::string& target_language,
                 std::vector<std::string> texts,
                 ShellTranslateDone done) override;
};

// The platform's on-device translation service ("TranslateKit"): one
// translator per profile, page origin and language pair, made on first use
// and fed one text at a time; language hints come from a cache of the
// service's availability answers.
class ShellOnDeviceTranslateBackend : public ShellTranslateBackend {
 public:
  ShellOnDeviceTranslateBackend();
  ShellOnDeviceTranslateBackend(const ShellOnDeviceTranslateBackend&) = delete;
  ShellOnDeviceTranslateBackend& operator=(
      const ShellOnDeviceTranslateBackend&) = delete;
  ~ShellOnDeviceTranslateBackend() override;

  std::string Id() const override;
  std::u16string Name(content::BrowserContext* context) override;
  std::u16string LanguageHint(content::BrowserContext* context,
                              const url::Origin& origin,
                              const std::string& source_language,
                              const std::string& target_language,
                              base::OnceClosure on_change) override;
  void Translate(content::BrowserContext* context,
                 const url::Origin& origin,
                 const std::string& source_language,
                 const std::string& target_language,
                 std::vector<std::string> texts,
                 ShellTranslateDone done) override;

 private:
  struct TranslatorEntry;

  void OnCanTranslate(const std::string& pair_key,
                      base::OnceClosure on_change,
                      int32_t result);
  void OnTranslatorCreated(
      const std::string& key,
      base::expected<
          mojo::PendingRemote<on_device_translation::mojom::OnDeviceTranslator>,
          int32_t> result);
  void ProcessQueue(const std::string& key);
  void SendNext(const std::string& key);
  void OnTextTranslated(const std::string& key,
                        std::optional<std::string> text);
  void FailQueue(const std::string& key, const std::u16string& error);

  std::map<std::string, std::unique_ptr<TranslatorEntry>> translators_;
  std::map<std::string, std::optional<int32_t>> availability_;
  base::WeakPtrFactory<ShellOnDeviceTranslateBackend> weak_factory_{this};
};

// The service's code for a platform translate language code: "zh" and
// "zh-CN" give "zh", "zh-TW" and "zh-HK" give "zh-Hant", any other code
// with a "-" its part before the first "-", any other code itself.
std::string MapLanguageForTranslateKit(const std::string& code);

// The backend for the profile, chosen afresh at every call: echo when the
// switch --halvex-translate-backend is exactly "echo", the chat service
// when the preference halvex.translate.backend is exactly "openai", else
// on-device (also when translation is off). Never null.
ShellTranslateBackend* SelectTranslateBackend(content::BrowserContext* context);

// Makes SelectTranslateBackend answer `backend` for every profile (not
// owned; null ends it).
void SetTranslateBackendForTesting(ShellTranslateBackend* backend);

// False exactly when the profile's halvex.translate.backend is "off".
bool IsShellTranslateEnabled(content::BrowserContext* context);

// The language that the platform would translate a page of undetermined
// language into for the profile.
std::string DefaultTranslateTargetLanguage(content::BrowserContext* context);

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_TRANSLATE_BACKEND_H_
