/*
 * Adapts the platform's browsing-data model to the sites page. The builder reads that model from
 * disk and wraps it in an object that copies each entry's owner key, host and size once, at
 * construction. Removing an owner takes its entries out of the copy at once and then asks the
 * wrapped model to delete the data, so the list shrinks before the deletion has finished.
 */
#include "halvex/browser/ui/webui/sites/sites_data.h"

#include <map>
#include <utility>
#include <variant>

#include "base/functional/bind.h"
#include "chrome/browser/profiles/profile.h"
#include "components/browsing_data/content/browsing_data_model.h"

namespace halvex {

namespace {

// Owners of different kinds never share a key.
std::string OwnerKey(const BrowsingDataModel::DataOwner& owner) {
  if (const std::string* host = std::get_if<std::string>(&owner)) {
    return "host " + *host;
  }
  return "origin " + std::get<url::Origin>(owner).Serialize();
}

class BrowsingSitesDataModel : public SitesDataModel {
 public:
  explicit BrowsingSitesDataModel(std::unique_ptr<BrowsingDataModel> model)
      : model_(std::move(model)) {
    for (const BrowsingDataModel::BrowsingDataEntryView& entry : *model_) {
      std::string key = OwnerKey(entry.data_owner);
      // An owner with several entries is stored once; later entries leave the first in place. This
      // must come before the key is moved into the entry below.
      owners_.try_emplace(key, entry.data_owner);
      entries_.push_back({std::move(key), entry.GetOwningHost(),
                          entry.data_details.storage_size});
    }
  }

  const std::vector<SitesDataEntry>& entries() const override {
    return entries_;
  }

  void RemoveOwner(const std::string& owner_key,
                   base::OnceClosure done) override {
    auto owner = owners_.find(owner_key);
    // An owner already removed still runs `done`, so a caller counting completions is not left
    // waiting.
    if (owner == owners_.end()) {
      std::move(done).Run();
      return;
    }
    std::erase_if(entries_, [&](const SitesDataEntry& entry) {
      return entry.owner_key == owner_key;
    });
    // Copied out first, because erasing the map element destroys the owner it holds.
    const BrowsingDataModel::DataOwner data_owner = owner->second;
    owners_.erase(owner);
    model_->RemoveBrowsingData(data_owner, std::move(done));
  }

 private:
  const std::unique_ptr<BrowsingDataModel> model_;
  std::vector<SitesDataEntry> entries_;
  std::map<std::string, BrowsingDataModel::DataOwner> owners_;
};

}  // namespace

SitesDataModelBuilder MakeSitesDataModelBuilder(Profile* profile) {
  return base::BindRepeating(
      [](Profile* profile,
         base::OnceCallback<void(std::unique_ptr<SitesDataModel>)> done) {
        BrowsingDataModel::BuildFromDisk(
            profile,
            base::BindOnce(
                [](base::OnceCallback<void(std::unique_ptr<SitesDataModel>)>
                       done,
                   std::unique_ptr<BrowsingDataModel> model) {
                  // A failed build is passed on as null, since the wrapper's constructor
                  // dereferences the model.
                  std::move(done).Run(
                      model ? std::make_unique<BrowsingSitesDataModel>(
                                  std::move(model))
                            : nullptr);
                },
                std::move(done)));
      },
      profile);
}

}  // namespace halvex
