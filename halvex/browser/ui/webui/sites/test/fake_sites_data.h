// Stored data for the sites page's tests, held in memory.
#ifndef HALVEX_BROWSER_UI_WEBUI_SITES_TEST_FAKE_SITES_DATA_H_
#define HALVEX_BROWSER_UI_WEBUI_SITES_TEST_FAKE_SITES_DATA_H_

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "halvex/browser/ui/webui/sites/sites_data.h"

namespace halvex {

// Stored data held in memory; builds answer when the test says, in any
// order, so that overlapping builds can be played out.
class FakeSitesData {
 public:
  class Model : public SitesDataModel {
   public:
    Model(FakeSitesData* data, std::vector<SitesDataEntry> entries)
        : data_(data), entries_(std::move(entries)) {}
    const std::vector<SitesDataEntry>& entries() const override {
      return entries_;
    }
    void RemoveOwner(const std::string& owner_key,
                     base::OnceClosure done) override {
      data_->removed.push_back(owner_key);
      std::erase_if(data_->entries, [&](const SitesDataEntry& entry) {
        return entry.owner_key == owner_key;
      });
      data_->pending_removals.push_back(std::move(done));
    }

   private:
    FakeSitesData* const data_;
    const std::vector<SitesDataEntry> entries_;
  };

  SitesDataModelBuilder Builder() {
    return base::BindRepeating(
        [](FakeSitesData* data,
           base::OnceCallback<void(std::unique_ptr<SitesDataModel>)> done) {
          data->pending_builds.push_back({data->entries, std::move(done)});
        },
        base::Unretained(this));
  }

  // Answers build `index` with the entries as they were when it started.
  void FinishBuild(size_t index = 0) {
    auto build = std::move(pending_builds[index]);
    pending_builds.erase(pending_builds.begin() + index);
    std::move(build.second)
        .Run(std::make_unique<Model>(this, std::move(build.first)));
  }
  void FinishRemovals() {
    std::vector<base::OnceClosure> done = std::move(pending_removals);
    for (base::OnceClosure& closure : done) {
      std::move(closure).Run();
    }
  }

  std::vector<SitesDataEntry> entries;
  std::vector<
      std::pair<std::vector<SitesDataEntry>,
                base::OnceCallback<void(std::unique_ptr<SitesDataModel>)>>>
      pending_builds;
  std::vector<base::OnceClosure> pending_removals;
  std::vector<std::string> removed;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_SITES_TEST_FAKE_SITES_DATA_H_
