// The platform's texts of permission prompts. "$1", "$2" stand for the
// names given to FormatPromptString.
#ifndef COMPONENTS_PERMISSIONS_PERMISSION_PROMPT_STRINGS_H_
#define COMPONENTS_PERMISSIONS_PERMISSION_PROMPT_STRINGS_H_

#include <string>
#include <vector>

namespace permissions {

enum class PromptString {
  kPromptTitle,  // $1: the site
  kAllow,
  kBlock,
  kAllowEveryVisit,
  kAllowThisTime,
  kNeverAllow,
  kCameraAndMicrophone,     // the combined permission name
  kPreviouslyGrantedTitle,  // $1: the permission
  kPreviouslyDeniedTitle,   // $1: the permission
  kAdministratorGrantedTitle,
  kAdministratorDeniedTitle,
  kSystemSettingsTitle,  // $1: the permission, $2: the application
  kOsPromptTitle,        // $1: the application, $2: the permission
  kContinueAllowing,
  kStopAllowing,
  kContinueNotAllowing,
  kAcknowledge,
};

std::u16string GetPromptString(PromptString id);
std::u16string FormatPromptString(PromptString id,
                                  const std::vector<std::u16string>& names);

}  // namespace permissions

#endif  // COMPONENTS_PERMISSIONS_PERMISSION_PROMPT_STRINGS_H_
