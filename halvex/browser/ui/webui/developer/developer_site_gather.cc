// Gathering the developer page's site table from the profile's sources.
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "halvex/browser/ui/webui/developer/developer_site_data.h"

namespace halvex {

void GatherDeveloperSiteData(
    Profile* profile,
    base::OnceCallback<void(DeveloperSiteTable)> done) {
  // The profile's storage partition keeps no per-site stores yet: the
  // table stays empty, answered later as every gathering is.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(std::move(done), DeveloperSiteTable()));
}

}  // namespace halvex
