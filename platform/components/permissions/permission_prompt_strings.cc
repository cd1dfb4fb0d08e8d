/*
 * Keeps the wording of permission prompts in one switch and fills names into it. GetPromptString
 * returns a text with $1 and $2 still in place, which suits plain labels such as Allow. Titles go
 * through FormatPromptString, which looks up the same text and puts the names in.
 */
#include "components/permissions/permission_prompt_strings.h"

#include "base/strings/string_util.h"

namespace permissions {

std::u16string GetPromptString(PromptString id) {
  switch (id) {
    case PromptString::kPromptTitle:
      return u"$1 wants to";
    case PromptString::kAllow:
      return u"Allow";
    case PromptString::kBlock:
      return u"Block";
    case PromptString::kAllowEveryVisit:
      return u"Allow while visiting the site";
    case PromptString::kAllowThisTime:
      return u"Allow this time";
    case PromptString::kNeverAllow:
      return u"Never allow";
    case PromptString::kCameraAndMicrophone:
      return u"camera and microphone";
    case PromptString::kPreviouslyGrantedTitle:
      return u"You allowed this site to use your $1";
    case PromptString::kPreviouslyDeniedTitle:
      return u"You didn't allow this site to use your $1";
    case PromptString::kAdministratorGrantedTitle:
      return u"Your administrator allowed this site to use your $1";
    case PromptString::kAdministratorDeniedTitle:
      return u"Your administrator blocked this site from using your $1";
    case PromptString::kSystemSettingsTitle:
      return u"To use your $1, give $2 access in system settings";
    case PromptString::kOsPromptTitle:
      return u"$1 needs permission to use your $2";
    case PromptString::kContinueAllowing:
      return u"Continue allowing";
    case PromptString::kStopAllowing:
      return u"Stop allowing";
    case PromptString::kContinueNotAllowing:
      return u"Continue not allowing";
    case PromptString::kAcknowledge:
      return u"OK";
  }
  // Reached only when the id is no listed enumerator; the caller then gets an empty text.
  return std::u16string();
}

// The order of the names matters and differs between texts: $1 takes names[0] and $2 takes
// names[1]. With kOsPromptTitle, {"Browser", "camera"} gives "Browser needs permission to use your
// camera", whereas kSystemSettingsTitle expects the permission first.
std::u16string FormatPromptString(PromptString id,
                                  const std::vector<std::u16string>& names) {
  return base::ReplaceStringPlaceholders(GetPromptString(id), names, nullptr);
}

}  // namespace permissions
