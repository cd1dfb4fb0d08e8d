// A scripted on-device translation service for tests and benchmarks: it
// records the questions and create requests it gets and answers them when
// told; the translators it makes answer at once unless held.
#ifndef HALVEX_BROWSER_WINDOW_TEST_FAKE_ON_DEVICE_TRANSLATION_H_
#define HALVEX_BROWSER_WINDOW_TEST_FAKE_ON_DEVICE_TRANSLATION_H_

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "chrome/browser/on_device_translation/service_controller_manager.h"
#include "mojo/public/cpp/bindings/receiver.h"

namespace halvex::test {

// One translator the fake service made: it answers "<target>:" + text,
// nothing for texts starting with "?", and never answers while held.
class FakeTranslator : public on_device_translation::mojom::OnDeviceTranslator {
 public:
  explicit FakeTranslator(std::string target);
  ~FakeTranslator() override;

  mojo::PendingRemote<on_device_translation::mojom::OnDeviceTranslator> Bind();
  void Disconnect();

  // on_device_translation::mojom::OnDeviceTranslator:
  void Translate(const std::string& input, TranslateCallback callback) override;

  std::vector<std::string> inputs;
  int outstanding = 0;
  int max_outstanding = 0;
  bool hold = false;
  std::deque<TranslateCallback> held;

 private:
  const std::string target_;
  mojo::Receiver<on_device_translation::mojom::OnDeviceTranslator> receiver_;
};

class FakeTranslationService
    : public on_device_translation::TranslationService {
 public:
  FakeTranslationService();
  ~FakeTranslationService() override;

  // Answers every create request at once with a translator.
  bool create_at_once = false;
  // What GetInstalledLanguagePacks answers.
  std::vector<on_device_translation::LanguagePack> installed_packs;

  std::vector<on_device_translation::LanguagePack> GetInstalledLanguagePacks()
      override;

  void CanTranslate(
      const url::Origin& origin,
      const std::string& source_lang,
      const std::string& target_lang,
      on_device_translation::CanTranslateCallback callback) override;
  void CreateTranslator(
      const url::Origin& origin,
      const std::string& source_lang,
      const std::string& target_lang,
      on_device_translation::CreateTranslatorCallback callback) override;

  // Answers the oldest create with a translator, or with `error`.
  FakeTranslator* AnswerCreate(std::optional<int32_t> error = std::nullopt);

  std::vector<std::string> questions;
  std::vector<on_device_translation::CanTranslateCallback> answers;
  std::vector<std::string> creates;
  std::deque<
      std::pair<std::string, on_device_translation::CreateTranslatorCallback>>
      pending_creates;
  std::vector<std::unique_ptr<FakeTranslator>> translators;
};

}  // namespace halvex::test

#endif  // HALVEX_BROWSER_WINDOW_TEST_FAKE_ON_DEVICE_TRANSLATION_H_
