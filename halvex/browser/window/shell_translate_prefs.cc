/*
 * Keeps the translation key in a profile's preferences, encrypted, next to a short readable hint
 * of its end. Storing and reading both ask the browser process for an encryptor and answer through
 * a callback, which may run inside the call or later. Because stores can overlap while they wait,
 * each takes a number, and only the newest on a pref service is written. Clearing the key takes a
 * number as well, so it also cancels a store still waiting.
 */
#include "halvex/browser/window/shell_translate_prefs.h"

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include "base/base64.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/memory/weak_ptr.h"
#include "base/no_destructor.h"
#include "chrome/browser/browser_process.h"
#include "components/os_crypt/async/browser/os_crypt_async.h"
#include "components/os_crypt/async/common/encryptor.h"
#include "components/prefs/pref_service.h"
#include "halvex/browser/core/halvex_prefs.h"

namespace halvex {

namespace {

using MaybeEncryptor = std::optional<os_crypt_async::Encryptor>;

// The newest store started on each pref service that is not yet done.
// An answer whose number is no longer here has been overtaken.
std::map<const PrefService*, uint64_t>& LatestStores() {
  static base::NoDestructor<std::map<const PrefService*, uint64_t>> stores;
  return *stores;
}

uint64_t BeginStore(const PrefService* prefs) {
  // Numbers are never reused, so a stale answer cannot match a later pref service that happens to
  // get the same address.
  static uint64_t last = 0;
  LatestStores()[prefs] = ++last;
  return last;
}

// True (and the store forgotten) when `number` is still the newest store.
bool EndStore(const PrefService* prefs, uint64_t number) {
  // With stores 1 and 2 open the map holds 2: answer 1 is refused whether it comes before answer 2
  // or after that one has erased the entry.
  auto& stores = LatestStores();
  auto it = stores.find(prefs);
  if (it == stores.end() || it->second != number) {
    return false;
  }
  stores.erase(it);
  return true;
}

// Runs `callback` with the browser process's encryptor, or with none when
// the process has no encryption service.
void RequestEncryptor(base::OnceCallback<void(MaybeEncryptor)> callback) {
  os_crypt_async::OSCryptAsync* service =
      g_browser_process ? g_browser_process->os_crypt_async() : nullptr;
  if (!service) {
    std::move(callback).Run(std::nullopt);
    return;
  }
  service->GetInstance(std::move(callback));
}

void StoreEncrypted(base::WeakPtr<PrefService> weak_prefs,
                    const PrefService* prefs_address,
                    uint64_t number,
                    std::string key,
                    base::OnceCallback<void(bool)> done,
                    MaybeEncryptor encryptor) {
  // Done first so that the entry goes away even when the profile is gone. The address serves only
  // as a map key and is never dereferenced.
  const bool newest = EndStore(prefs_address, number);
  if (!weak_prefs) {
    LOG(WARNING) << "halvex: the translation key was not stored: the "
                    "profile is gone";
    std::move(done).Run(false);
    return;
  }
  if (!newest) {
    VLOG(1) << "halvex: a later translation key replaces this one";
    std::move(done).Run(false);
    return;
  }
  std::string ciphertext;
  // A failure here leaves the earlier key and hint as they were.
  if (!encryptor || !encryptor->EncryptString(key, &ciphertext)) {
    LOG(WARNING) << "halvex: could not encrypt the translation key";
    std::move(done).Run(false);
    return;
  }
  // Ciphertext is arbitrary bytes while a string preference holds text, hence Base64.
  weak_prefs->SetString(prefs::kTranslateOpenAiKey,
                        base::Base64Encode(ciphertext));
  weak_prefs->SetString(prefs::kTranslateOpenAiKeyHint, TranslateKeyHint(key));
  std::move(done).Run(true);
}

void AnswerDecrypted(std::string stored,
                     base::OnceCallback<void(std::string)> done,
                     MaybeEncryptor encryptor) {
  std::optional<std::string> ciphertext = base::Base64Decode(stored);
  std::string key;
  // Each of these failures answers with an empty key, which the caller cannot tell from no key
  // stored.
  if (!encryptor || !ciphertext ||
      !encryptor->DecryptString(*ciphertext, &key)) {
    LOG(WARNING) << "halvex: could not decrypt the translation key";
    std::move(done).Run(std::string());
    return;
  }
  std::move(done).Run(std::move(key));
}

}  // namespace

std::string TranslateKeyHint(std::string_view key) {
  if (key.size() < 5) {
    return std::string();
  }
  // "sk-abc123" gives "c123". In "ab€€", 8 bytes long, the last four start inside the first "€",
  // so the start moves on to the second.
  size_t start = key.size() - 4;
  // Skip the continuation bytes of a character that begins earlier.
  while (start < key.size() &&
         (static_cast<uint8_t>(key[start]) & 0xC0) == 0x80) {
    ++start;
  }
  return std::string(key.substr(start));
}

void SetTranslateApiKey(PrefService* prefs,
                        std::string key,
                        base::OnceCallback<void(bool stored)> done) {
  // Taken before the empty check, so that clearing overtakes a waiting store, whose answer then
  // finds no entry and writes nothing.
  const uint64_t number = BeginStore(prefs);
  if (key.empty()) {
    EndStore(prefs, number);
    prefs->ClearPref(prefs::kTranslateOpenAiKey);
    prefs->ClearPref(prefs::kTranslateOpenAiKeyHint);
    std::move(done).Run(true);
    return;
  }
  RequestEncryptor(base::BindOnce(&StoreEncrypted, prefs->AsWeakPtr(), prefs,
                                  number, std::move(key), std::move(done)));
}

void GetTranslateApiKey(PrefService* prefs,
                        base::OnceCallback<void(std::string key)> done) {
  std::string stored = prefs->GetString(prefs::kTranslateOpenAiKey);
  if (stored.empty()) {
    std::move(done).Run(std::string());
    return;
  }
  RequestEncryptor(
      base::BindOnce(&AnswerDecrypted, std::move(stored), std::move(done)));
}

}  // namespace halvex
