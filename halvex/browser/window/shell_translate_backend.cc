/*
 * Translates batches of texts with a backend chosen on each call from a test override, a command
 * line switch or a profile pref. The on-device backend keeps one translator per browser context,
 * origin and language pair, queues batches for it and sends a batch's texts one by one, so answers
 * stay in input order. Its asynchronous steps carry the map key, not an entry pointer, and look
 * the entry up again, because callbacks can add or remove entries. When a translator fails, its
 * entry is dropped and the waiting batches are answered with absent texts.
 */
#include "halvex/browser/window/shell_translate_backend.h"

#include <deque>
#include <memory>
#include <utility>

#include "base/command_line.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/no_destructor.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/language/language_model_manager_factory.h"
#include "chrome/browser/on_device_translation/service_controller_manager.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/translate/chrome_translate_client.h"
#include "components/language/core/browser/language_model.h"
#include "components/prefs/pref_service.h"
#include "components/translate/core/browser/translate_manager.h"
#include "components/translate/core/browser/translate_prefs.h"
#include "content/public/browser/browser_context.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "halvex/browser/window/shell_command_bar_model.h"
#include "halvex/browser/window/shell_translate_openai.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "url/origin.h"

namespace halvex {

namespace {

// Only the value "echo" has an effect; any other value leaves the choice to the pref.
constexpr char kTranslateBackendSwitch[] = "halvex-translate-backend";

// Not owned. While set, it wins over the switch and the pref.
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

// This default has no hint and drops `on_change` without running it, so a caller must not wait for
// that call.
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

// Runs `done` before returning, so a caller must be ready for the answer inside its own call. Each
// text, even an empty one, gets the prefix, which keeps count and order equal to the input.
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

namespace {

// Answers `done` with `count` absent texts and `error`.
void RunWithNulls(ShellTranslateDone done,
                  size_t count,
                  const std::u16string& error) {
  ShellTranslateResult result;
  // The new elements are empty optionals, so three texts give three absent answers and positions
  // still match the request.
  result.texts.resize(count);
  result.error = error;
  std::move(done).Run(std::move(result));
}

// Turns the code stored by OnCanTranslate into words for the user. An empty string means there is
// nothing to tell.
std::u16string AvailabilityHint(int32_t code) {
  switch (code) {
    case 1:
    case 2:
    case 3:
      return PickUiText(u"首次需要下载语言包",
                        u"downloads a language pack first");
    case 4:
      return PickUiText(u"TranslateKit 不支持这个语言",
                        u"TranslateKit does not support this language");
    case 5:
    case 6:
      return PickUiText(u"端侧翻译服务暂时不可用",
                        u"on-device translation is unavailable right now");
    default:
      // 0 (ready) and codes the service does not give.
      return std::u16string();
  }
}

// Judges by the stored path alone and does not look at the disk. FindPreference comes first
// because GetString must not be called for a pref that was never registered.
bool IsTranslateKitInstalled() {
  PrefService* local_state =
      g_browser_process ? g_browser_process->local_state() : nullptr;
  return local_state &&
         local_state->FindPreference(
             on_device_translation::kTranslateKitBinaryPath) &&
         !local_state->GetString(on_device_translation::kTranslateKitBinaryPath)
              .empty();
}

}  // namespace

// Reduces a language code to the form the kit is asked with: "en-US" becomes "en", "zh-CN" becomes
// "zh" and "zh-HK" becomes "zh-Hant". The Chinese cases have to come before the cut at the dash,
// or "zh-TW" would end up as "zh" and look equal to Simplified Chinese. An empty code stays empty,
// which the callers test for.
std::string MapLanguageForTranslateKit(const std::string& code) {
  if (code == "zh" || code == "zh-CN") {
    return "zh";
  }
  if (code == "zh-TW" || code == "zh-HK") {
    return "zh-Hant";
  }
  const size_t dash = code.find('-');
  if (dash != std::string::npos) {
    return code.substr(0, dash);
  }
  return code;
}

// One translator and its work. At most one batch is in progress, held in `texts`, `done` and
// `results` while `busy` is set; later ones wait in `queue`. The size of `results` is also the
// index of the next text to send.
struct ShellOnDeviceTranslateBackend::TranslatorEntry {
  using Batch = std::pair<std::vector<std::string>, ShellTranslateDone>;

  // Unbound until OnTranslatorCreated succeeds. Destroying it drops the disconnect handler and any
  // reply still pending.
  mojo::Remote<on_device_translation::mojom::OnDeviceTranslator> remote;
  // Set while a translator is being made, so further batches for the key join the queue instead of
  // asking for another one.
  bool creating = false;
  bool busy = false;
  std::vector<std::string> texts;
  ShellTranslateDone done;
  // One element per answered text, in order; an absent element marks a text that came back without
  // a translation.
  std::vector<std::optional<std::string>> results;
  std::deque<Batch> queue;
};

ShellOnDeviceTranslateBackend::ShellOnDeviceTranslateBackend() = default;
ShellOnDeviceTranslateBackend::~ShellOnDeviceTranslateBackend() = default;

std::string ShellOnDeviceTranslateBackend::Id() const {
  return "on_device";
}

std::u16string ShellOnDeviceTranslateBackend::Name(
    content::BrowserContext* context) {
  return u"TranslateKit";
}

std::u16string ShellOnDeviceTranslateBackend::LanguageHint(
    content::BrowserContext* context,
    const url::Origin& origin,
    const std::string& source_language,
    const std::string& target_language,
    base::OnceClosure on_change) {
  const std::string source = MapLanguageForTranslateKit(source_language);
  const std::string target = MapLanguageForTranslateKit(target_language);
  // Compared after mapping, so "zh-CN" to "zh" counts as the same language and is never asked
  // about.
  if (source.empty() || source == "und" || target.empty() || source == target) {
    return std::u16string();
  }
  const std::string pair_key = source + "|" + target;
  auto found = availability_.find(pair_key);
  if (found != availability_.end()) {
    // An entry without a code: the question is still out.
    return found->second ? AvailabilityHint(*found->second) : std::u16string();
  }
  // Recorded before the question goes out: repeated calls for the pair then do not ask again, and
  // an answer given inside the call is not overwritten.
  availability_.emplace(pair_key, std::nullopt);
  if (auto* manager =
          OnDeviceTranslationServiceControllerManager::GetForBrowserContext(
              context)) {
    manager->CanTranslate(
        origin, source, target,
        base::BindOnce(&ShellOnDeviceTranslateBackend::OnCanTranslate,
                       weak_factory_.GetWeakPtr(), pair_key,
                       std::move(on_change)));
  }
  return std::u16string();
}

void ShellOnDeviceTranslateBackend::OnCanTranslate(const std::string& pair_key,
                                                   base::OnceClosure on_change,
                                                   int32_t result) {
  // Stored before `on_change` runs, so a LanguageHint call made from it already finds the answer.
  // The subscript also adds the pair again if OnTranslatorCreated cleared the map in the meantime.
  availability_[pair_key] = result;
  VLOG(1) << "halvex: kit can translate " << pair_key << " = " << result;
  std::move(on_change).Run();
}

void ShellOnDeviceTranslateBackend::Translate(
    content::BrowserContext* context,
    const url::Origin& origin,
    const std::string& source_language,
    const std::string& target_language,
    std::vector<std::string> texts,
    ShellTranslateDone done) {
  const std::string source = MapLanguageForTranslateKit(source_language);
  const std::string target = MapLanguageForTranslateKit(target_language);
  // An unknown source gets a message the user can read, while the same language on both sides,
  // below, is answered without one. Both run `done` before this method returns.
  if (source.empty() || source == "und") {
    RunWithNulls(std::move(done), texts.size(),
                 PickUiText(u"TranslateKit 无法识别这个页面的语言",
                            u"TranslateKit cannot tell this page's language"));
    return;
  }
  if (target.empty() || target == source) {
    RunWithNulls(std::move(done), texts.size(), std::u16string());
    return;
  }
  auto* manager =
      OnDeviceTranslationServiceControllerManager::GetForBrowserContext(
          context);
  if (!manager) {
    RunWithNulls(std::move(done), texts.size(), std::u16string());
    return;
  }
  // The context id keeps profiles apart and the origin keeps sites apart, so neither shares a
  // translator with another. Languages go in mapped, so "en-US" and "en-GB" use the same entry.
  const std::string key = context->UniqueId() + "|" + origin.Serialize() + "|" +
                          source + "|" + target;
  std::unique_ptr<TranslatorEntry>& slot = translators_[key];
  if (!slot) {
    slot = std::make_unique<TranslatorEntry>();
  }
  TranslatorEntry* entry = slot.get();
  // Queued before anything is started, because ProcessQueue and OnTranslatorCreated take their
  // work from the queue alone.
  entry->queue.emplace_back(std::move(texts), std::move(done));
  if (entry->remote.is_bound()) {
    ProcessQueue(key);
    return;
  }
  if (!entry->creating) {
    // Set before the call: if the answer comes inside it, OnTranslatorCreated clears the flag
    // afterwards and the clearing holds.
    entry->creating = true;
    manager->CreateTranslator(
        origin, source, target,
        base::BindOnce(&ShellOnDeviceTranslateBackend::OnTranslatorCreated,
                       weak_factory_.GetWeakPtr(), key));
  }
}

void ShellOnDeviceTranslateBackend::OnTranslatorCreated(
    const std::string& key,
    base::expected<
        mojo::PendingRemote<on_device_translation::mojom::OnDeviceTranslator>,
        int32_t> result) {
  auto found = translators_.find(key);
  if (found == translators_.end()) {
    return;
  }
  found->second->creating = false;
  if (!result.has_value()) {
    LOG(WARNING) << "halvex: on-device translator unavailable for " << key
                 << " (" << result.error() << ")";
    // Removes the entry, so `found` is dead after this, and the next Translate for the key tries
    // to create a translator anew.
    FailQueue(
        key,
        IsTranslateKitInstalled()
            ? PickUiText(u"端侧翻译不可用：这个语言对的语言包没有下载",
                         u"On-device translation unavailable: no "
                         u"language pack for these languages")
            : PickUiText(u"端侧翻译组件还没装好，这台设备暂时不能用端侧翻译",
                         u"The on-device translation component is not "
                         u"installed; it can't be used on this device yet"));
    return;
  }
  // What the service said about pairs may have changed with the install.
  availability_.clear();
  TranslatorEntry* entry = found->second.get();
  entry->remote.Bind(std::move(result).value());
  // The handler can only be set on a bound remote. It keeps its own copies of the key and the
  // message, so the message language is the one in use now, not at the time of the disconnect.
  entry->remote.set_disconnect_handler(
      base::BindOnce(&ShellOnDeviceTranslateBackend::FailQueue,
                     weak_factory_.GetWeakPtr(), key,
                     PickUiText(u"端侧翻译服务已断开",
                                u"On-device translation disconnected")));
  // Starts the batches that were queued while the translator was being made.
  ProcessQueue(key);
}

// Starts the next batch if the translator is bound and idle, and otherwise does nothing. That
// makes it fine to call after each change: a new batch, a finished bind or a finished batch.
void ShellOnDeviceTranslateBackend::ProcessQueue(const std::string& key) {
  auto found = translators_.find(key);
  if (found == translators_.end()) {
    return;
  }
  TranslatorEntry* entry = found->second.get();
  if (entry->busy || entry->queue.empty() || !entry->remote.is_bound()) {
    return;
  }
  entry->busy = true;
  entry->texts = std::move(entry->queue.front().first);
  entry->done = std::move(entry->queue.front().second);
  entry->queue.pop_front();
  entry->results.clear();
  entry->results.reserve(entry->texts.size());
  SendNext(key);
}

// Sends the next text or, when all are answered, finishes the batch. With two texts, 0 results
// sends the first, 1 sends the second and 2 runs `done`. A batch without texts goes straight to
// `done`.
void ShellOnDeviceTranslateBackend::SendNext(const std::string& key) {
  auto found = translators_.find(key);
  if (found == translators_.end()) {
    return;
  }
  TranslatorEntry* entry = found->second.get();
  const size_t sent = entry->results.size();
  if (sent < entry->texts.size()) {
    VLOG(2) << "halvex: kit " << key << " text " << sent << " of "
            << entry->texts.size();
    // If the remote is destroyed before the reply, this callback is dropped unrun; FailQueue then
    // has to answer the batch.
    entry->remote->Translate(
        entry->texts[sent],
        base::BindOnce(&ShellOnDeviceTranslateBackend::OnTextTranslated,
                       weak_factory_.GetWeakPtr(), key));
    return;
  }
  ShellTranslateDone done = std::move(entry->done);
  ShellTranslateResult result;
  result.texts = std::move(entry->results);
  entry->results.clear();
  entry->texts.clear();
  // Cleared before `done` runs, so a batch queued from inside it can start at once. The
  // ProcessQueue call below then finds the entry busy and returns.
  entry->busy = false;
  // `done` may queue another batch for this key, or even end the entry;
  // the key is looked up again.
  std::move(done).Run(std::move(result));
  ProcessQueue(key);
}

void ShellOnDeviceTranslateBackend::OnTextTranslated(
    const std::string& key,
    std::optional<std::string> text) {
  auto found = translators_.find(key);
  if (found == translators_.end()) {
    return;
  }
  // An absent text is stored too: skipping it would shift the later answers and send the same text
  // again.
  found->second->results.push_back(std::move(text));
  SendNext(key);
}

// Ends a translator after a failed creation or a disconnect. Each batch, started or waiting, gets
// its `done` run exactly once.
void ShellOnDeviceTranslateBackend::FailQueue(const std::string& key,
                                              const std::u16string& error) {
  auto found = translators_.find(key);
  if (found == translators_.end()) {
    return;
  }
  // `key` and `error` may live in the disconnect handler that the entry's
  // remote owns: both are copied before the entry goes.
  const std::string own_key = key;
  const std::u16string message = error;
  // Off the map before any callback runs: a batch they start for the key
  // makes a new translator.
  std::unique_ptr<TranslatorEntry> entry = std::move(found->second);
  translators_.erase(found);
  std::deque<TranslatorEntry::Batch> queue = std::move(entry->queue);
  ShellTranslateDone current = std::move(entry->done);
  // Read while the entry still exists; its texts go with the reset below.
  const size_t current_count = entry->texts.size();
  const bool busy = entry->busy;
  entry.reset();
  // After a failed creation no batch has started, so only the queue is answered.
  if (busy && current) {
    // Translations already received are given up: with three of five texts done, the caller still
    // gets five absent ones.
    RunWithNulls(std::move(current), current_count, message);
  }
  // Works on the local queue, so batches that the callbacks add to the map are not failed along
  // with these.
  for (TranslatorEntry::Batch& batch : queue) {
    RunWithNulls(std::move(batch.second), batch.first.size(), message);
  }
}

ShellTranslateBackend* SelectTranslateBackend(
    content::BrowserContext* context) {
  // All three are made by the first call, in this order.
  static base::NoDestructor<ShellEchoTranslateBackend> echo;
  static base::NoDestructor<ShellOnDeviceTranslateBackend> on_device;
  static base::NoDestructor<ShellOpenAITranslateBackend> openai;
  // The override comes first, then the echo switch, then the pref. The objects are never
  // destroyed, so a returned built-in backend stays valid for the life of the process.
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
  // Taken for each pref value other than "openai", "off" included; whether translation is on at
  // all is answered by IsShellTranslateEnabled.
  return on_device.get();
}

// Takes no ownership: the backend must stay alive until it is replaced or cleared with null, which
// brings back the normal choice.
void SetTranslateBackendForTesting(ShellTranslateBackend* backend) {
  g_backend_for_testing = backend;
}

// Only the exact value "off" disables translation; an empty or unknown value counts as on.
bool IsShellTranslateEnabled(content::BrowserContext* context) {
  return ProfilePrefs(context)->GetString(prefs::kTranslateBackend) != "off";
}

std::string DefaultTranslateTargetLanguage(content::BrowserContext* context) {
  std::unique_ptr<translate::TranslatePrefs> translate_prefs =
      ChromeTranslateClient::CreateTranslatePrefs(ProfilePrefs(context));
  language::LanguageModelManager* models =
      LanguageModelManagerFactory::GetForBrowserContext(context);
  // Without a model manager the language model is passed as null. The prefs object is made for
  // this call and freed on return.
  return translate::TranslateManager::GetTargetLanguage(
      translate_prefs.get(), models ? models->GetPrimaryModel() : nullptr,
      "und");
}

}  // namespace halvex
