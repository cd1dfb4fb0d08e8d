/*
 * Exercises the key service on real files in a temporary folder, and the Encryptor with fixed
 * keys. The fixture writes key files with chosen modes, and its Get asks a service for an
 * encryptor and runs the posted work until the answer is in. The remaining tests call GetInstance
 * directly to see when the callbacks run.
 */
#include "components/os_crypt/async/browser/os_crypt_async.h"

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "components/os_crypt/async/common/encryptor.h"
#include "gtest/gtest.h"

namespace os_crypt_async {
namespace {

// Has the right length, so a key file holding it is refused for its mode or links, not its size.
const std::string kGoodKey(Encryptor::kKeySize, 'k');

// lstat does not follow links, and the mask drops the file type, leaving the permission and
// special bits.
mode_t ModeOf(const base::FilePath& path) {
  struct stat info = {};
  EXPECT_EQ(lstat(path.value().c_str(), &info), 0);
  return info.st_mode & 07777;
}

class OSCryptAsyncTest : public testing::Test {
 public:
  void SetUp() override { ASSERT_TRUE(temp_dir_.CreateUniqueTempDir()); }

  base::FilePath KeyPath() const {
    return temp_dir_.GetPath().Append(OSCryptAsync::kKeyFileName);
  }

  void WriteKeyFile(const std::string& contents, mode_t mode) {
    ASSERT_TRUE(base::WriteFile(KeyPath(), contents));
    ASSERT_EQ(chmod(KeyPath().value().c_str(), mode), 0);
  }

  // The encryptor that `service` hands out once the task machinery is idle.
  std::optional<Encryptor> Get(OSCryptAsync& service) {
    bool answered = false;
    std::optional<Encryptor> got;
    service.GetInstance(base::BindOnce(
        [](bool* answered, std::optional<Encryptor>* got,
           std::optional<Encryptor> encryptor) {
          *answered = true;
          *got = std::move(encryptor);
        },
        &answered, &got));
    // The callback writes to locals, so it must run before Get returns; this lets the thread-pool
    // work and its reply finish.
    task_environment_.RunUntilIdle();
    EXPECT_TRUE(answered);
    return got;
  }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  base::ScopedTempDir temp_dir_;
};

TEST_F(OSCryptAsyncTest, MakesAPrivateKeyFileOnceAndKeepsIt) {
  std::string ciphertext;
  {
    // The scope ends the first service, so the second one has to take the key from the file.
    OSCryptAsync service(KeyPath());
    std::optional<Encryptor> encryptor = Get(service);
    ASSERT_TRUE(encryptor);
    ASSERT_TRUE(encryptor->EncryptString("secret", &ciphertext));
  }
  EXPECT_EQ(ModeOf(KeyPath()), 0600u);
  std::string key;
  ASSERT_TRUE(base::ReadFileToString(KeyPath(), &key));
  EXPECT_EQ(key.size(), Encryptor::kKeySize);

  // A later start reads the same key.
  OSCryptAsync again(KeyPath());
  std::optional<Encryptor> encryptor = Get(again);
  ASSERT_TRUE(encryptor);
  std::string plaintext;
  ASSERT_TRUE(encryptor->DecryptString(ciphertext, &plaintext));
  EXPECT_EQ(plaintext, "secret");
  std::string key_after;
  ASSERT_TRUE(base::ReadFileToString(KeyPath(), &key_after));
  EXPECT_EQ(key_after, key);
}

TEST_F(OSCryptAsyncTest, AnswersLaterUntilTheKeyIsReadThenAtOnce) {
  OSCryptAsync service(KeyPath());
  int answers = 0;
  auto count = [](int* answers, std::optional<Encryptor> encryptor) {
    EXPECT_TRUE(encryptor);
    ++*answers;
  };
  // Both requests come before the reply can run here, so the second joins the queue of the first.
  service.GetInstance(base::BindOnce(count, &answers));
  service.GetInstance(base::BindOnce(count, &answers));
  EXPECT_EQ(answers, 0);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(answers, 2);
  // Nothing is run in between: with the key known, the callback runs inside GetInstance.
  service.GetInstance(base::BindOnce(count, &answers));
  EXPECT_EQ(answers, 3);
}

TEST_F(OSCryptAsyncTest, AnUnsafeOrDamagedKeyFileIsRefusedAndLeftAsItIs) {
  const struct {
    const char* name;
    std::function<void(OSCryptAsyncTest*)> make;
  } kCases[] = {
      {"readable by others",
       [](OSCryptAsyncTest* t) { t->WriteKeyFile(kGoodKey, 0644); }},
      {"writable by the group",
       [](OSCryptAsyncTest* t) { t->WriteKeyFile(kGoodKey, 0620); }},
      {"truncated",
       [](OSCryptAsyncTest* t) {
         t->WriteKeyFile(kGoodKey.substr(0, 16), 0600);
       }},
      {"empty", [](OSCryptAsyncTest* t) { t->WriteKeyFile("", 0600); }},
      {"too long",
       [](OSCryptAsyncTest* t) { t->WriteKeyFile(kGoodKey + "x", 0600); }},
      {"a symbolic link",
       [](OSCryptAsyncTest* t) {
         base::FilePath target = t->temp_dir_.GetPath().Append("target");
         ASSERT_TRUE(base::WriteFile(target, kGoodKey));
         // The target is itself an acceptable key file, so the link is the only ground for
         // refusal.
         ASSERT_EQ(chmod(target.value().c_str(), 0600), 0);
         ASSERT_EQ(
             symlink(target.value().c_str(), t->KeyPath().value().c_str()), 0);
       }},
      {"a dangling symbolic link",
       [](OSCryptAsyncTest* t) {
         // With O_NOFOLLOW the open fails with ELOOP, not ENOENT, so the loader does not go on to
         // make a key.
         ASSERT_EQ(symlink("/nonexistent/key", t->KeyPath().value().c_str()),
                   0);
       }},
      {"a hard link",
       [](OSCryptAsyncTest* t) {
         t->WriteKeyFile(kGoodKey, 0600);
         base::FilePath other = t->temp_dir_.GetPath().Append("other");
         // The second name raises st_nlink to 2, which the loader refuses.
         ASSERT_EQ(link(t->KeyPath().value().c_str(), other.value().c_str()),
                   0);
       }},
      {"a folder",
       [](OSCryptAsyncTest* t) {
         // A folder can be opened for reading, so the S_ISREG check is what refuses it.
         ASSERT_TRUE(base::CreateDirectory(t->KeyPath()));
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Renewed for each case, so that no key path from the one before is left behind.
    ASSERT_TRUE(temp_dir_.Delete());
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    c.make(this);
    struct stat before = {};
    ASSERT_EQ(lstat(KeyPath().value().c_str(), &before), 0);
    std::string contents_before;
    // The result is not checked, as the folder and the dangling link have no contents to read.
    base::ReadFileToString(KeyPath(), &contents_before);

    OSCryptAsync service(KeyPath());
    EXPECT_FALSE(Get(service));
    // Later requests get the same answer.
    EXPECT_FALSE(Get(service));

    struct stat after = {};
    ASSERT_EQ(lstat(KeyPath().value().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    std::string contents_after;
    base::ReadFileToString(KeyPath(), &contents_after);
    EXPECT_EQ(contents_after, contents_before);
  }
}

TEST_F(OSCryptAsyncTest, RequestsWaitingWhenTheServiceGoesGetNoEncryptor) {
  auto service = std::make_unique<OSCryptAsync>(KeyPath());
  int answers = 0;
  service->GetInstance(base::BindOnce(
      [](int* answers, std::optional<Encryptor> encryptor) {
        EXPECT_FALSE(encryptor);
        ++*answers;
      },
      &answers));
  // The reply has not run on this sequence yet, so the destructor is what answers.
  service.reset();
  EXPECT_EQ(answers, 1);
  // The late reply finds its weak pointer invalid, so the callback is not run a second time.
  task_environment_.RunUntilIdle();
  EXPECT_EQ(answers, 1);
}

TEST_F(OSCryptAsyncTest, AMissingFolderGivesNoEncryptor) {
  // Opening fails with ENOENT and so does making the file, because the loader creates no folders.
  OSCryptAsync service(temp_dir_.GetPath().Append("missing").Append("key"));
  EXPECT_FALSE(Get(service));
}

TEST(EncryptorTest, RoundTripsWithAFreshNonceEachTime) {
  Encryptor encryptor(kGoodKey);
  // Includes the empty text, a text with a zero byte, whose length is given because a literal
  // would end there, and one of 1 MiB.
  const std::string kPlaintexts[] = {"", "k", "sk-0123456789",
                                     std::string("a\0b", 3),
                                     std::string(1 << 20, 'x')};
  for (const std::string& plaintext : kPlaintexts) {
    SCOPED_TRACE(plaintext.size());
    std::string first;
    std::string second;
    ASSERT_TRUE(encryptor.EncryptString(plaintext, &first));
    ASSERT_TRUE(encryptor.EncryptString(plaintext, &second));
    // Key and text are the same, so the difference must come from something fresh in each call.
    EXPECT_NE(first, second);
    // The overhead is a fixed 28 bytes: the empty text gives 28, "sk-0123456789" gives 13 + 28 =
    // 41.
    EXPECT_EQ(first.size(), plaintext.size() + 28);
    // A short plaintext may turn up in random ciphertext bytes by chance;
    // a longer one appearing means it was not encrypted.
    if (plaintext.size() >= 8) {
      EXPECT_EQ(first.find(plaintext), std::string::npos);
    }
    std::string decrypted;
    ASSERT_TRUE(encryptor.DecryptString(first, &decrypted));
    EXPECT_EQ(decrypted, plaintext);
  }
}

TEST(EncryptorTest, RefusesChangedShortOrForeignCiphertext) {
  Encryptor encryptor(kGoodKey);
  std::string ciphertext;
  ASSERT_TRUE(encryptor.EncryptString("sk-secret", &ciphertext));
  std::string plaintext = "untouched";
  // One bit is flipped in each byte in turn, 9 + 28 = 37 positions for this text, so a byte left
  // out of the check would show.
  for (size_t i = 0; i < ciphertext.size(); ++i) {
    std::string changed = ciphertext;
    changed[i] ^= 0x01;
    EXPECT_FALSE(encryptor.DecryptString(changed, &plaintext)) << i;
  }
  // One byte less than the 28 that even an empty text takes up.
  EXPECT_FALSE(encryptor.DecryptString(ciphertext.substr(0, 27), &plaintext));
  EXPECT_FALSE(encryptor.DecryptString("", &plaintext));
  EXPECT_FALSE(encryptor.DecryptString(ciphertext + "x", &plaintext));
  Encryptor other(std::string(Encryptor::kKeySize, 'o'));
  EXPECT_FALSE(other.DecryptString(ciphertext, &plaintext));
  // One check after all the refusals is enough, since a write by an earlier one would still show
  // here.
  EXPECT_EQ(plaintext, "untouched");
}

}  // namespace
}  // namespace os_crypt_async
