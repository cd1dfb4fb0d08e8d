/*
 * Ranks the user's languages from settings alone: the UI language, then the profile's accepted
 * languages in stored order. Each call reads the preference afresh, so a changed list shows in the
 * next call.
 */
#include "components/language/core/browser/language_model.h"

#include <algorithm>
#include <utility>

#include "base/strings/string_split.h"
#include "components/prefs/pref_service.h"

namespace language {

BaselineLanguageModel::BaselineLanguageModel(PrefService* prefs,
                                             std::string ui_language)
    : prefs_(prefs), ui_language_(std::move(ui_language)) {}

BaselineLanguageModel::~BaselineLanguageModel() = default;

std::vector<LanguageModel::LanguageDetails>
BaselineLanguageModel::GetLanguages() {
  std::vector<std::string> codes;
  // A repeated code keeps its first place. The comparison is exact, so "en" and "en-US" both stay.
  auto add = [&codes](std::string code) {
    if (!code.empty() &&
        std::find(codes.begin(), codes.end(), code) == codes.end()) {
      codes.push_back(std::move(code));
    }
  };
  add(ui_language_);
  for (std::string& code :
       base::SplitString(prefs_->GetString(prefs::kAcceptLanguages), ",",
                         base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
    add(std::move(code));
  }
  std::vector<LanguageDetails> languages;
  for (size_t i = 0; i < codes.size(); ++i) {
    // The score depends on rank alone: UI language "en" with accepted "fr,en,de" gives en 1, fr
    // 0.5 and de about 0.33.
    languages.push_back({codes[i], 1.0f / static_cast<float>(i + 1)});
  }
  return languages;
}

LanguageModelManager::LanguageModelManager(
    std::unique_ptr<LanguageModel> primary)
    : primary_(std::move(primary)) {}

LanguageModelManager::~LanguageModelManager() = default;

}  // namespace language
