/*
 * Drives the store, read and hint functions against a testing profile, with real encryption over a
 * key file in a temporary folder. Store() and Read() start a call, run the task loop until the
 * encryptor has answered, and check that the callback ran once; tests about timing or races call
 * the functions directly and decide themselves when the loop runs. SetStored() plants preference
 * values without encryption, so a test can tell an untouched value from a rewritten one. A test
 * installs the encryption service, or leaves it out, before its first call, since that choice
 * decides which path the call takes.
 */
#include "halvex/browser/window/shell_translate_prefs.h"

#include <sys/stat.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/base64.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/test/task_environment.h"
#include "chrome/test/base/testing_browser_process.h"
#include "chrome/test/base/testing_profile.h"
#include "components/os_crypt/async/browser/os_crypt_async.h"
#include "components/prefs/pref_service.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "halvex/browser/library/test/library_test_util.h"

namespace halvex {
namespace {

// Failure cases look for these texts among the recorded warnings, so they must stay in step with
// what the preference code logs.
constexpr char kEncryptWarning[] =
    "halvex: could not encrypt the translation key";
constexpr char kDecryptWarning[] =
    "halvex: could not decrypt the translation key";

// What a SetTranslateApiKey call answered: nothing yet, or whether the key
// was stored.
struct StoreAnswer {
  // A count rather than a flag, so a callback that ran twice shows up as 2.
  int calls = 0;
  bool stored = false;
};

// The callback holds a bare pointer: `answer` has to outlive it, so a test runs the loop before
// its StoreAnswer leaves scope.
base::OnceCallback<void(bool)> Record(StoreAnswer* answer) {
  return base::BindOnce(
      [](StoreAnswer* answer, bool stored) {
        ++answer->calls;
        answer->stored = stored;
      },
      answer);
}

// The members are public because the lambdas in the case tables reach them through a
// ShellTranslatePrefsTest pointer, which protected access would refuse from the derived test
// classes.
class ShellTranslatePrefsTest : public testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    profile_ = std::make_unique<TestingProfile>();
  }

  PrefService* prefs() { return profile_->GetPrefs(); }

  // Worked out anew on each call, so after a test recreates the temporary folder the path points
  // into the new one.
  base::FilePath KeyPath() const {
    return temp_dir_.GetPath().Append(
        os_crypt_async::OSCryptAsync::kKeyFileName);
  }

  // Gives the browser process an encryption service over the temp folder.
  void InstallEncryption() {
    // Installing again replaces the service with one that has not read its key file yet, which
    // makes the next call wait for its encryptor.
    browser_process_->SetOSCryptAsync(
        std::make_unique<os_crypt_async::OSCryptAsync>(KeyPath()));
  }

  // Stores `key` and lets the encryptor arrive.
  bool Store(const std::string& key) {
    StoreAnswer answer;
    SetTranslateApiKey(prefs(), key, Record(&answer));
    // Without this the callback could still be pending, and `answer`, a local, would be gone when
    // it ran.
    task_environment_.RunUntilIdle();
    EXPECT_EQ(answer.calls, 1);
    return answer.stored;
  }

  // The key as read back, once the encryptor has arrived.
  std::string Read() {
    int calls = 0;
    std::string read;
    GetTranslateApiKey(prefs(),
                       base::BindOnce(
                           [](int* calls, std::string* read, std::string key) {
                             ++*calls;
                             *read = std::move(key);
                           },
                           &calls, &read));
    task_environment_.RunUntilIdle();
    EXPECT_EQ(calls, 1);
    return read;
  }

  // Writes both preferences directly, past the encryption, so `key` need not be anything that can
  // be decrypted.
  void SetStored(const std::string& key, const std::string& hint) {
    prefs()->SetString(prefs::kTranslateOpenAiKey, key);
    prefs()->SetString(prefs::kTranslateOpenAiKeyHint, hint);
  }
  std::string StoredKey() {
    return prefs()->GetString(prefs::kTranslateOpenAiKey);
  }
  std::string StoredHint() {
    return prefs()->GetString(prefs::kTranslateOpenAiKeyHint);
  }

  // Declared first and so destroyed last: the profile and the browser process can still use the
  // task environment while they are torn down.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  base::ScopedTempDir temp_dir_;
  ScopedTestingBrowserProcess browser_process_;
  std::unique_ptr<TestingProfile> profile_;
};

// Lengths count bytes, not characters. In the first three-byte case the text has 8 bytes, so the
// last four start at index 4, the final byte of the first character; the hint moves on to index 5
// and keeps three bytes.
TEST(TranslateKeyHintTest, LastFourBytesCutAtACharacterBoundary) {
  const struct {
    std::string key;
    std::string hint;
  } kCases[] = {
      {"", ""},
      {"abcd", ""},
      {"abcde", "bcde"},
      {"sk-0123456789012345678901234567890123456", "3456"},
      // The last four bytes begin inside a three-byte character.
      {"ab\xE4\xB8\xAD\xE4\xB8\xAD", "\xE4\xB8\xAD"},
      {"abcd\xC3\xA9", "cd\xC3\xA9"},
      // ... and inside a four-byte one.
      {"xy\xF0\x9F\x98\x80\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"a\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"ab\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9"},
      // Four bytes are one character short of five: no hint.
      {"x\xE4\xB8\xAD", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(TranslateKeyHint(c.key), c.hint);
  }
}

// The keys cover the edges of the round trip: four bytes, which give an empty hint, multi-byte
// text, a null byte in the middle, and 1 << 20 = 1,048,576 bytes. The null case passes its length
// of 10, as the literal would otherwise end at the null.
TEST_F(ShellTranslatePrefsTest, StoredKeysReadBackExactlyAndOnlyEncrypted) {
  InstallEncryption();
  const std::string kKeys[] = {
      "abcd",
      "sk-live-1234",
      std::string(40, 'q') + "wxyz",
      "\xE5\xAF\x86\xE9\x92\xA5\xE5\xAF\x86\xE9\x92\xA5",
      std::string("nul\0inside", 10),
      std::string(1 << 20, 'K'),
  };
  for (const std::string& key : kKeys) {
    // Traces the size, which keeps the megabyte key out of a failure message.
    SCOPED_TRACE(key.size());
    ASSERT_TRUE(Store(key));
    EXPECT_EQ(StoredHint(), TranslateKeyHint(key));
    std::optional<std::string> ciphertext = base::Base64Decode(StoredKey());
    ASSERT_TRUE(ciphertext);
    // Looks for the key in the decoded bytes as well as in the stored text, because Base64 alone
    // would hide a key that was not encrypted.
    EXPECT_EQ(ciphertext->find(key), std::string::npos);
    EXPECT_EQ(StoredKey().find(key), std::string::npos);
    EXPECT_EQ(Read(), key);
  }
}

TEST_F(ShellTranslatePrefsTest, TheEncryptorMayArriveLaterOrAtOnce) {
  InstallEncryption();
  StoreAnswer first;
  SetTranslateApiKey(prefs(), "sk-first", Record(&first));
  // The key file is read on the thread pool: nothing is written yet.
  EXPECT_EQ(first.calls, 0);
  EXPECT_EQ(StoredKey(), "");
  task_environment_.RunUntilIdle();
  EXPECT_EQ(first.calls, 1);
  EXPECT_TRUE(first.stored);

  // Once the encryptor is known, it answers during the call.
  StoreAnswer second;
  SetTranslateApiKey(prefs(), "sk-second", Record(&second));
  // The loop has not run since the call, so a callback that was merely posted would leave this at
  // 0.
  EXPECT_EQ(second.calls, 1);
  EXPECT_TRUE(second.stored);
  EXPECT_EQ(Read(), "sk-second");
}

TEST_F(ShellTranslatePrefsTest, AnEmptyKeyClearsKeyAndHintAtOnce) {
  // No encryption service is needed to remove a key.
  SetStored("c3RvcmVk", "ored");
  StoreAnswer answer;
  SetTranslateApiKey(prefs(), "", Record(&answer));
  EXPECT_EQ(answer.calls, 1);
  EXPECT_TRUE(answer.stored);
  // StoredKey() would answer an empty string for a removed preference and for one set to empty;
  // HasPrefPath tells them apart.
  EXPECT_FALSE(prefs()->HasPrefPath(prefs::kTranslateOpenAiKey));
  EXPECT_FALSE(prefs()->HasPrefPath(prefs::kTranslateOpenAiKeyHint));

  int calls = 0;
  // Called directly because Read() runs the loop, which would also let a late answer pass.
  GetTranslateApiKey(prefs(), base::BindOnce(
                                  [](int* calls, std::string key) {
                                    ++*calls;
                                    EXPECT_EQ(key, "");
                                  },
                                  &calls));
  EXPECT_EQ(calls, 1);
}

// Each case takes the encryptor away in another way, then expects the same outcome: a false
// answer, a warning, and both planted preferences unchanged. The file cases differ from a usable
// key file in one respect each: mode, length, or being a symbolic link.
TEST_F(ShellTranslatePrefsTest, WithoutAnEncryptorTheOldKeyStaysAndDoneSaysSo) {
  const struct {
    const char* name;
    void (*make)(ShellTranslatePrefsTest*);
  } kCases[] = {
      {"no encryption service", [](ShellTranslatePrefsTest*) {}},
      {"no browser process",
       [](ShellTranslatePrefsTest*) {
         TestingBrowserProcess::DeleteInstance();
       }},
      {"a key file others can read",
       [](ShellTranslatePrefsTest* t) {
         ASSERT_TRUE(base::WriteFile(t->KeyPath(), std::string(32, 'k')));
         // Sets the mode explicitly, so the case does not depend on the umask of the process.
         ASSERT_EQ(chmod(t->KeyPath().value().c_str(), 0644), 0);
         t->InstallEncryption();
       }},
      {"a truncated key file",
       [](ShellTranslatePrefsTest* t) {
         ASSERT_TRUE(base::WriteFile(t->KeyPath(), std::string(7, 'k')));
         ASSERT_EQ(chmod(t->KeyPath().value().c_str(), 0600), 0);
         t->InstallEncryption();
       }},
      {"a linked key file",
       [](ShellTranslatePrefsTest* t) {
         base::FilePath target = t->temp_dir_.GetPath().Append("elsewhere");
         ASSERT_TRUE(base::WriteFile(target, std::string(32, 'k')));
         ASSERT_EQ(chmod(target.value().c_str(), 0600), 0);
         // The target has the length and mode of a good key file, which leaves the link as the one
         // reason to refuse it.
         ASSERT_EQ(
             symlink(target.value().c_str(), t->KeyPath().value().c_str()), 0);
         t->InstallEncryption();
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so a key file or link from the case before cannot decide this
    // one.
    ASSERT_TRUE(temp_dir_.Delete());
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    SetStored("b2xk", "old!");
    c.make(this);
    ScopedLogRecorder log;
    EXPECT_FALSE(Store("sk-new-key"));
    EXPECT_TRUE(log.Contains(logging::LOGGING_WARNING, kEncryptWarning));
    EXPECT_EQ(StoredKey(), "b2xk");
    EXPECT_EQ(StoredHint(), "old!");
    // The case that deletes the browser process leaves the global null; it is put back before the
    // service is cleared below and the next case runs.
    if (!g_browser_process) {
      TestingBrowserProcess::CreateInstance();
    }
    browser_process_->SetOSCryptAsync(nullptr);
  }
}

TEST_F(ShellTranslatePrefsTest, AnAnswerAfterTheProfileIsGoneWritesNothing) {
  InstallEncryption();
  StoreAnswer answer;
  SetTranslateApiKey(prefs(), "sk-orphan", Record(&answer));
  // Destroys the preferences while the store still waits for its encryptor. From here on prefs()
  // must not be called, as it goes through the profile.
  profile_.reset();
  ScopedLogRecorder log;
  task_environment_.RunUntilIdle();
  EXPECT_EQ(answer.calls, 1);
  EXPECT_FALSE(answer.stored);
  EXPECT_TRUE(log.Contains(logging::LOGGING_WARNING,
                           "halvex: the translation key was not stored"));
}

// The calls of a case start back to back with no loop run between them, so stores that need the
// encryptor wait together. With a key followed by a removal, the removal finishes at once and the
// older store must not bring its key back when the encryptor arrives.
TEST_F(ShellTranslatePrefsTest, TheLastOfRacingStoresWins) {
  InstallEncryption();
  const struct {
    const char* name;
    std::vector<std::string> keys;
    // What each call's `done` says.
    std::vector<bool> stored;
    // The key read back at the end; empty when the removal wins.
    std::string wins;
  } kCases[] = {
      {"two keys",
       {"sk-older-key", "sk-newer-key"},
       {false, true},
       "sk-newer-key"},
      {"a key, then removal", {"sk-older-key", ""}, {false, true}, ""},
      // A removal is done before the next call starts.
      {"removal, then a key",
       {"", "sk-newer-key"},
       {true, true},
       "sk-newer-key"},
      {"three keys",
       {"sk-one-1", "sk-two-2", "sk-three"},
       {false, false, true},
       "sk-three"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // A fresh service, so that every encryptor arrives later.
    InstallEncryption();
    // Planted values give a removal something to remove and would show up if no store wrote.
    SetStored("b2xk", "old!");
    // Sized before the calls, because the callbacks keep pointers to the elements and growing the
    // vector would move them.
    std::vector<StoreAnswer> answers(c.keys.size());
    for (size_t i = 0; i < c.keys.size(); ++i) {
      SetTranslateApiKey(prefs(), c.keys[i], Record(&answers[i]));
    }
    task_environment_.RunUntilIdle();
    for (size_t i = 0; i < answers.size(); ++i) {
      EXPECT_EQ(answers[i].calls, 1) << i;
      EXPECT_EQ(answers[i].stored, c.stored[i]) << i;
    }
    EXPECT_EQ(Read(), c.wins);
    EXPECT_EQ(StoredHint(), TranslateKeyHint(c.wins));
  }
}

// The stored texts fail at two stages. Changed and cut ciphertext decode but do not decrypt, while
// the others are refused as Base64: a line break, 14 characters without the padding to 16, or a
// character outside the alphabet such as the hyphen in the plain key.
TEST_F(ShellTranslatePrefsTest, UnreadableStoredKeysReadAsEmpty) {
  InstallEncryption();
  ASSERT_TRUE(Store("sk-genuine"));
  const std::string genuine = StoredKey();
  std::string flipped = *base::Base64Decode(genuine);
  // Changes a single bit in the middle byte; the result still encodes as valid Base64, so the
  // failure has to come from decryption.
  flipped[flipped.size() / 2] ^= 0x20;
  const struct {
    const char* name;
    std::string stored;
  } kCases[] = {
      {"changed ciphertext", base::Base64Encode(flipped)},
      {"cut ciphertext", base::Base64Encode(flipped.substr(0, 20))},
      {"not Base64", "not base64!"},
      {"Base64 with a line break",
       genuine.substr(0, 8) + "\n" + genuine.substr(8)},
      {"Base64 without padding", "c2stZ2VudWluZQ"},
      {"plain text", "sk-genuine"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    prefs()->SetString(prefs::kTranslateOpenAiKey, c.stored);
    ScopedLogRecorder log;
    EXPECT_EQ(Read(), "");
    EXPECT_TRUE(log.Contains(logging::LOGGING_WARNING, kDecryptWarning));
    // Reading never changes what is stored.
    EXPECT_EQ(StoredKey(), c.stored);
  }

  // A genuine key with no encryptor to open it.
  prefs()->SetString(prefs::kTranslateOpenAiKey, genuine);
  browser_process_->SetOSCryptAsync(nullptr);
  ScopedLogRecorder log;
  EXPECT_EQ(Read(), "");
  EXPECT_TRUE(log.Contains(logging::LOGGING_WARNING, kDecryptWarning));
}

// Runs a store, a read, two stores in a row, a store without an encryptor and a read of a bad
// value with verbose logging on, then searches the recorded lines. The search uses the middle of
// the key, so a partly logged key is found too.
TEST_F(ShellTranslatePrefsTest, TheClearKeyIsNeverLogged) {
  InstallEncryption();
  logging::SetVlogVerbosity(2);
  ScopedLogRecorder log;
  const std::string key = "sk-DISTINCTIVE-secret";
  ASSERT_TRUE(Store(key));
  EXPECT_EQ(Read(), key);
  StoreAnswer a;
  StoreAnswer b;
  SetTranslateApiKey(prefs(), key, Record(&a));
  SetTranslateApiKey(prefs(), key + "2", Record(&b));
  browser_process_->SetOSCryptAsync(nullptr);
  EXPECT_FALSE(Store(key));
  prefs()->SetString(prefs::kTranslateOpenAiKey, "bad");
  EXPECT_EQ(Read(), "");
  // The verbosity is global to the process, so it is put back for the tests that follow.
  logging::SetVlogVerbosity(0);
  for (const auto& line : log.lines()) {
    EXPECT_EQ(line.message.find("DISTINCTIVE"), std::string::npos)
        << line.message;
  }
}

}  // namespace
}  // namespace halvex
