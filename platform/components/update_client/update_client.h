// The component updater's shared vocabulary: the states a component goes
// through while it is checked and updated, the errors an update ends with,
// the priority it is asked for with, and what observers are told.
#ifndef COMPONENTS_UPDATE_CLIENT_UPDATE_CLIENT_H_
#define COMPONENTS_UPDATE_CLIENT_UPDATE_CLIENT_H_

#include <string>

#include "base/version.h"

namespace update_client {

enum class ComponentState {
  kNew = 0,
  kChecking = 1,
  kCanUpdate = 2,
  kDownloading = 3,
  kDecompressing = 4,
  kPatching = 5,
  kUpdating = 6,
  kUpdated = 7,
  kUpToDate = 8,
  kUpdateError = 9,
  // Running an action the component's update came with.
  kRun = 10,
  // States of later versions are numbered from here on.
  kLastStatus = 11,
};

enum class Error {
  NONE = 0,
  UPDATE_IN_PROGRESS = 1,
  UPDATE_CANCELED = 2,
  RETRY_LATER = 3,
  SERVICE_ERROR = 4,
  UPDATE_CHECK_ERROR = 5,
  CRX_NOT_FOUND = 6,
  INVALID_ARGUMENT = 7,
};

// Foreground updates are the ones a user asked for and waits for.
enum class Priority { BACKGROUND = 0, FOREGROUND = 1 };

// A component's update details: what observers get with each event.
struct CrxUpdateItem {
  std::string id;
  ComponentState state = ComponentState::kNew;
  // The version before the update, then the one it installed.
  base::Version version;
  Error error = Error::NONE;
};

}  // namespace update_client

#endif  // COMPONENTS_UPDATE_CLIENT_UPDATE_CLIENT_H_
