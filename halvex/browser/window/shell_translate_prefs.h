// The user's key for the chat-completions translation service, kept in the
// profile's preferences only as the Base64 text of its ciphertext, with a
// short hint beside it that can be shown without decrypting anything.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_TRANSLATE_PREFS_H_
#define HALVEX_BROWSER_WINDOW_SHELL_TRANSLATE_PREFS_H_

#include <string>
#include <string_view>

#include "base/functional/callback.h"

class PrefService;

namespace halvex {

// Stores `key` (UTF-8), or removes the stored key and hint when it is
// empty (then `done` runs before this returns). A key is encrypted with the
// browser process's encryptor, which may arrive later; the key and the
// hint change together. `done` runs exactly once and says whether the
// change was made: false when there is no encryptor or encryption fails
// (both preferences keep their values), when `prefs` is gone by the time
// the encryptor arrives, or when a later call on the same `prefs` has
// started meanwhile (the last call wins).
void SetTranslateApiKey(PrefService* prefs,
                        std::string key,
                        base::OnceCallback<void(bool stored)> done);

// Answers the stored key, or an empty string when there is none or it
// cannot be decrypted. With no stored key `done` runs before this returns.
void GetTranslateApiKey(PrefService* prefs,
                        base::OnceCallback<void(std::string key)> done);

// The hint shown for `key`: its last four bytes, fewer when they would
// begin inside a UTF-8 character; empty for a key shorter than five bytes.
std::string TranslateKeyHint(std::string_view key);

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_TRANSLATE_PREFS_H_
