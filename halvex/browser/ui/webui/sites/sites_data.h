// The stored data of a profile as the sites page counts it: one entry per
// piece of stored data with its owner and size, in the order the
// platform's browsing-data model lists them, and the removal of an
// owner's data.
#ifndef HALVEX_BROWSER_UI_WEBUI_SITES_SITES_DATA_H_
#define HALVEX_BROWSER_UI_WEBUI_SITES_SITES_DATA_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/functional/callback.h"

class Profile;

namespace halvex {

struct SitesDataEntry {
  // Names the owner: equal keys are one owner (same kind, same host or
  // origin).
  std::string owner_key;
  // The owner's host; empty for an opaque origin.
  std::string host;
  uint64_t bytes = 0;
};

class SitesDataModel {
 public:
  virtual ~SitesDataModel() = default;

  virtual const std::vector<SitesDataEntry>& entries() const = 0;
  // Removes every kind of data stored for the owner of `owner_key`; `done`
  // runs once the data is gone, on the calling sequence.
  virtual void RemoveOwner(const std::string& owner_key,
                           base::OnceClosure done) = 0;
};

// Builds a new model of a profile's stored data from disk and hands it to
// the callback, later, on the calling sequence.
using SitesDataModelBuilder = base::RepeatingCallback<void(
    base::OnceCallback<void(std::unique_ptr<SitesDataModel>)>)>;

// Builds from the profile's default storage partition through the
// platform's browsing-data model.
SitesDataModelBuilder MakeSitesDataModelBuilder(Profile* profile);

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_SITES_SITES_DATA_H_
