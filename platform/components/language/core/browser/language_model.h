// What the browser knows of the languages a user reads, most preferred
// first.
#ifndef COMPONENTS_LANGUAGE_CORE_BROWSER_LANGUAGE_MODEL_H_
#define COMPONENTS_LANGUAGE_CORE_BROWSER_LANGUAGE_MODEL_H_

#include <memory>
#include <string>
#include <vector>

class PrefService;

namespace language {

class LanguageModel {
 public:
  struct LanguageDetails {
    std::string lang_code;
    float score = 0;
  };

  virtual ~LanguageModel() = default;

  // Most preferred first; scores fall from 1 towards 0.
  virtual std::vector<LanguageDetails> GetLanguages() = 0;
};

// The model of a user's explicit choices: the UI language, then the
// accepted languages of the profile (the preference "intl.accept_languages",
// a comma-separated list), each once.
class BaselineLanguageModel : public LanguageModel {
 public:
  // `prefs` (the profile's) outlives the model.
  BaselineLanguageModel(PrefService* prefs, std::string ui_language);
  ~BaselineLanguageModel() override;

  std::vector<LanguageDetails> GetLanguages() override;

 private:
  PrefService* const prefs_;
  const std::string ui_language_;
};

// A profile's language models.
class LanguageModelManager {
 public:
  explicit LanguageModelManager(std::unique_ptr<LanguageModel> primary);
  ~LanguageModelManager();

  LanguageModel* GetPrimaryModel() { return primary_.get(); }

 private:
  std::unique_ptr<LanguageModel> primary_;
};

namespace prefs {
inline constexpr char kAcceptLanguages[] = "intl.accept_languages";
}  // namespace prefs

}  // namespace language

#endif  // COMPONENTS_LANGUAGE_CORE_BROWSER_LANGUAGE_MODEL_H_
