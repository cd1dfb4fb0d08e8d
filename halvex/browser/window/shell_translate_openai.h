// The chat-completions translation backend: batches of page text go to an
// OpenAI-compatible service at the endpoint the user set, with the model
// and key the user chose. Replies are cached in memory, failed sends are
// retried a bounded number of times, and a reply that leaves texts out is
// split in halves that are sent again.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_TRANSLATE_OPENAI_H_
#define HALVEX_BROWSER_WINDOW_SHELL_TRANSLATE_OPENAI_H_

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/containers/lru_cache.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/time/time.h"
#include "base/values.h"
#include "halvex/browser/window/shell_translate_backend.h"
#include "url/gurl.h"

namespace network {
class SharedURLLoaderFactory;
class SimpleURLLoader;
}  // namespace network

namespace halvex {

struct OpenAITranslateSettings {
  GURL endpoint;
  std::string model;
  int32_t batch_chars = 3000;
  int32_t concurrency = 2;
};

// The profile's settings as they are now (batch size clamped to
// [500, 20000], concurrency to [1, 8]).
OpenAITranslateSettings ReadOpenAITranslateSettings(
    content::BrowserContext* context);

// The chat-completions URL of an endpoint text: blanks trimmed, and
// "/chat/completions" appended to its path (after its trailing slashes)
// unless the path already ends so; a query or fragment stays after it.
// Empty for a blank text.
GURL ChatCompletionsUrl(std::string_view endpoint);

// https anywhere, or http to this machine (localhost or a loopback IP).
bool IsAllowedTranslateEndpoint(const GURL& url);

// endpoint | model | source | target | text, unescaped.
std::string OpenAITranslateCacheKey(const OpenAITranslateSettings& settings,
                                    const std::string& source,
                                    const std::string& target,
                                    const std::string& text);

// The JSON object from the content's first "{" to its last "}", when that
// parses strictly as an object.
std::optional<base::Value::Dict> ExtractReplyJsonObject(
    std::string_view content);

// False for a key that cannot go into a request header (it holds a CR, LF
// or NUL): such a key is treated as absent.
bool IsUsableTranslateKey(std::string_view key);

// The system prompt for a language pair.
std::string BuildOpenAITranslatePrompt(const std::string& source,
                                       const std::string& target);
// The request body for the texts (ids are their indexes).
std::string BuildOpenAITranslateBody(const std::string& model,
                                     const std::string& source,
                                     const std::string& target,
                                     const std::vector<std::string>& texts);

// What to do with a reply of `status` (0 without headers) on send number
// `attempt`.
struct OpenAIReplyOutcome {
  enum class Kind { kRetry, kFail, kRead };
  Kind kind = Kind::kRead;
  base::TimeDelta delay;
  std::u16string error;
};
OpenAIReplyOutcome ClassifyOpenAIReply(int status, int net_error, int attempt);

// The translations a 2xx reply body holds for `count` texts: one slot per
// text, and how many were filled.
struct OpenAIReplyTranslations {
  OpenAIReplyTranslations();
  OpenAIReplyTranslations(OpenAIReplyTranslations&&);
  OpenAIReplyTranslations& operator=(OpenAIReplyTranslations&&);
  ~OpenAIReplyTranslations();

  std::vector<std::optional<std::string>> slots;
  size_t found = 0;
};
OpenAIReplyTranslations ReadOpenAIReplyTranslations(const std::string* body,
                                                    size_t count);

class ShellOpenAITranslateBackend : public ShellTranslateBackend {
 public:
  static constexpr size_t kCacheSize = 4000;
  static constexpr size_t kMaxReplyBytes = 4 * 1024 * 1024;
  static constexpr base::TimeDelta kRequestTimeout = base::Seconds(90);

  ShellOpenAITranslateBackend();
  ShellOpenAITranslateBackend(const ShellOpenAITranslateBackend&) = delete;
  ShellOpenAITranslateBackend& operator=(const ShellOpenAITranslateBackend&) =
      delete;
  ~ShellOpenAITranslateBackend() override;

  std::string Id() const override;
  // The model setting when there is one, else the service's generic name.
  std::u16string Name(content::BrowserContext* context) override;
  std::u16string SetupHint(content::BrowserContext* context) override;
  int MaxChars(content::BrowserContext* context) override;
  int Concurrency(content::BrowserContext* context) override;
  void Translate(content::BrowserContext* context,
                 const url::Origin& origin,
                 const std::string& source_language,
                 const std::string& target_language,
                 std::vector<std::string> texts,
                 ShellTranslateDone done) override;

  // Requests in flight, across every profile.
  int running_count() const { return running_count_; }

 private:
  struct Job;
  struct Split;

  void Enqueue(std::unique_ptr<Job> job, std::string key);
  void Dispatch();
  void Send(std::unique_ptr<Job> job);
  void OnResponse(Job* job, std::unique_ptr<std::string> body);
  void RetryLater(std::unique_ptr<Job> job, base::TimeDelta delay);
  void Requeue(std::unique_ptr<Job> job);
  void FailJob(std::unique_ptr<Job> job, std::u16string error);
  void FinishJob(std::unique_ptr<Job> job, ShellTranslateResult result);
  void SplitAndResend(std::unique_ptr<Job> job);
  std::unique_ptr<Job> MakeSplitHalf(const Job& job,
                                     scoped_refptr<Split> split,
                                     size_t first,
                                     size_t last);
  void MergeSplitHalf(scoped_refptr<Split> split,
                      size_t offset,
                      ShellTranslateResult result);

  std::deque<std::unique_ptr<Job>> waiting_;
  std::vector<std::unique_ptr<Job>> running_;
  int32_t running_count_ = 0;
  base::LRUCache<std::string, std::string> cache_{kCacheSize};
  base::WeakPtrFactory<ShellOpenAITranslateBackend> weak_factory_{this};
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_TRANSLATE_OPENAI_H_
