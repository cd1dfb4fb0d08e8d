/*
 * Appends each update request to a list and returns without running either callback, so a request
 * stays pending until the test takes its entry and runs the stored completion itself.
 */
#include "components/component_updater/test/scripted_update_source.h"

#include <utility>

namespace component_updater {

ScriptedUpdateSource::ScriptedUpdateSource() = default;
ScriptedUpdateSource::~ScriptedUpdateSource() = default;

void ScriptedUpdateSource::Update(const std::string& id,
                                  const base::Version& installed,
                                  update_client::Priority priority,
                                  Progress progress,
                                  Done done) {
  requests_.push_back(
      {id, installed, priority, std::move(progress), std::move(done)});
}

}  // namespace component_updater
