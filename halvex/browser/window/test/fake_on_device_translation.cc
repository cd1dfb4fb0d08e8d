/*
 * Plays the translation service by storing callbacks and letting the test decide when they run. A
 * create request waits in a queue until AnswerCreate() takes the oldest, makes and keeps a
 * translator for its target language, and hands the remote end to the requester. Texts then arrive
 * over that pipe and are answered right away, or their callbacks are put aside while hold is set.
 */
#include "halvex/browser/window/test/fake_on_device_translation.h"

#include <algorithm>

namespace halvex::test {

FakeTranslator::FakeTranslator(std::string target)
    : target_(std::move(target)), receiver_(this) {}

FakeTranslator::~FakeTranslator() = default;

mojo::PendingRemote<on_device_translation::mojom::OnDeviceTranslator>
FakeTranslator::Bind() {
  // The receiver holds one pipe at a time, so binding again needs Disconnect() first.
  return receiver_.BindNewPipeAndPassRemote();
}

void FakeTranslator::Disconnect() {
  receiver_.reset();
}

void FakeTranslator::Translate(const std::string& input,
                               TranslateCallback callback) {
  inputs.push_back(input);
  ++outstanding;
  max_outstanding = std::max(max_outstanding, outstanding);
  if (hold) {
    // A held call stays counted in outstanding, and running its callback later does not lower the
    // count. Three held texts raise the peak to 3.
    held.push_back(std::move(callback));
    return;
  }
  --outstanding;
  std::move(callback).Run(input.starts_with("?") ? std::nullopt
                                                 : std::optional<std::string>(
                                                       target_ + ":" + input));
}

FakeTranslationService::FakeTranslationService() = default;
FakeTranslationService::~FakeTranslationService() = default;

std::vector<on_device_translation::LanguagePack>
FakeTranslationService::GetInstalledLanguagePacks() {
  return installed_packs;
}

void FakeTranslationService::CanTranslate(
    const url::Origin& origin,
    const std::string& source_lang,
    const std::string& target_lang,
    on_device_translation::CanTranslateCallback callback) {
  questions.push_back(source_lang + "|" + target_lang);
  answers.push_back(std::move(callback));
}

void FakeTranslationService::CreateTranslator(
    const url::Origin& origin,
    const std::string& source_lang,
    const std::string& target_lang,
    on_device_translation::CreateTranslatorCallback callback) {
  creates.push_back(origin.Serialize() + "|" + source_lang + "|" + target_lang);
  pending_creates.emplace_back(target_lang, std::move(callback));
  if (create_at_once) {
    AnswerCreate();
  }
}

FakeTranslator* FakeTranslationService::AnswerCreate(
    std::optional<int32_t> error) {
  // A request must be waiting, since front() needs a non-empty queue. It leaves the queue before
  // its callback runs, so a request made from that callback cannot disturb it.
  auto [target, callback] = std::move(pending_creates.front());
  pending_creates.pop_front();
  if (error) {
    std::move(callback).Run(base::unexpected<int32_t>(*error));
    return nullptr;
  }
  translators.push_back(std::make_unique<FakeTranslator>(target));
  FakeTranslator* translator = translators.back().get();
  std::move(callback).Run(translator->Bind());
  return translator;
}

}  // namespace halvex::test
