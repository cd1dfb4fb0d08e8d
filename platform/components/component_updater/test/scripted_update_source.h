// An update source that a test answers by hand: it keeps every request
// with its progress and completion callbacks.
#ifndef COMPONENTS_COMPONENT_UPDATER_TEST_SCRIPTED_UPDATE_SOURCE_H_
#define COMPONENTS_COMPONENT_UPDATER_TEST_SCRIPTED_UPDATE_SOURCE_H_

#include <string>
#include <vector>

#include "components/component_updater/component_updater_service.h"

namespace component_updater {

class ScriptedUpdateSource : public UpdateSource {
 public:
  struct Request {
    std::string id;
    base::Version installed;
    update_client::Priority priority;
    Progress progress;
    Done done;
  };

  ScriptedUpdateSource();
  ~ScriptedUpdateSource() override;

  // UpdateSource:
  void Update(const std::string& id,
              const base::Version& installed,
              update_client::Priority priority,
              Progress progress,
              Done done) override;

  // In the order they were made.
  std::vector<Request>& requests() { return requests_; }

 private:
  std::vector<Request> requests_;
};

}  // namespace component_updater

#endif  // COMPONENTS_COMPONENT_UPDATER_TEST_SCRIPTED_UPDATE_SOURCE_H_
