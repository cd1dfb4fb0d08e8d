/*
 * Builds one icns from a set of PNGs and uses it twice: for the Dock image within the call, and
 * for the bundle's custom Finder icon in a task on a background sequence made on first use. The
 * Finder tasks share the id the bundle last ended up with, and from the second task on it replaces
 * the id the caller passed.
 */
#include "halvex/browser/ui/mac/shell_app_icon_mac.h"

#include <memory>
#include <optional>
#include <utility>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/no_destructor.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/thread_pool.h"
#include "halvex/browser/window/shell_app_icon.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_graphics.h"
#include "mac/appkit/ns_workspace.h"
#include "mac/foundation/ns_bundle.h"
#include "mac/image_io/cg_image.h"

namespace halvex {

namespace {

// The Finder steps' sequence and, on it, the id the bundle carries after
// the last step.
struct FinderSequence {
  scoped_refptr<base::SequencedTaskRunner> runner;
  // Unset until a step has run. An empty string is different: a step has run and reported no
  // custom icon.
  std::optional<std::string> carried;
};

FinderSequence& Finder() {
  static base::NoDestructor<FinderSequence> finder;
  return *finder;
}

// The sequence, made on first use.
base::SequencedTaskRunner* FinderRunner() {
  FinderSequence& finder = Finder();
  if (!finder.runner) {
    finder.runner = base::ThreadPool::CreateSequencedTaskRunner(
        {base::MayBlock(), base::TaskPriority::USER_VISIBLE});
  }
  return finder.runner.get();
}

NSImage IcnsImage(const std::vector<AppIconPng>& pngs) {
  std::string icns = MakeAppIconIcns(pngs);
  if (icns.empty()) {
    return NSImage();
  }
  // The last PNG gives the image its size in points, so the list is expected in ascending order.
  // It cannot be empty here, since an empty list yields no icns.
  const int largest = pngs.back().size;
  return NSImage::imageWithIcnsData(
      std::move(icns),
      NSSize{static_cast<double>(largest), static_cast<double>(largest)});
}

// The Finder step: gives the bundle the icon of `images`, or takes its
// custom icon off for the default icon. Returns the id it then carries.
std::string ApplyFinderIcon(const AppIconImages& images, std::string applied) {
  // A later step starts from what the earlier one left.
  std::optional<std::string>& carried = Finder().carried;
  // With ring and then crimson queued while crimson was applied, the second step sees ring here
  // and writes crimson again instead of taking it as done.
  if (carried) {
    applied = *carried;
  }
  NSWorkspace* workspace = NSWorkspace::sharedWorkspace();
  const std::string bundle = NSBundle::mainBundle()->bundlePath();
  const bool has_icon_file =
      base::PathExists(base::FilePath(bundle).Append(kNSCustomIconFileName));
  std::string result;
  if (images.is_default) {
    // Either trace is enough to go on: an icon file without a known id, or an id whose file is
    // gone.
    if (!has_icon_file && applied.empty()) {
      result = std::string();
    } else if (workspace->setIcon(nullptr, bundle, 0)) {
      workspace->noteFileSystemChanged(bundle);
      result = std::string();
    } else {
      LOG(ERROR) << "Could not take the custom icon off " << bundle;
      // The old icon is taken to be still there, so its id stays on record.
      result = applied;
    }
  } else if (has_icon_file && applied == images.id) {
    // A matching id alone is not enough; if the icon file is gone, the icon is written again
    // below.
    result = applied;
  } else {
    const NSImage image = IcnsImage(images.pngs);
    if (!image.IsNull() && workspace->setIcon(&image, bundle, 0)) {
      workspace->noteFileSystemChanged(bundle);
      result = images.id;
    } else {
      LOG(ERROR) << "Could not give " << bundle << " the icon " << images.id;
      // An empty id keeps the next request for this icon from passing as already done.
      result = std::string();
    }
  }
  carried = result;
  return result;
}

}  // namespace

std::string MakeAppIconIcns(const std::vector<AppIconPng>& pngs) {
  std::string icns;
  std::unique_ptr<CGImageDestination> destination =
      CGImageDestination::CreateWithData(&icns, kUTTypeAppleICNS, pngs.size());
  if (!destination) {
    return std::string();
  }
  size_t added = 0;
  for (const AppIconPng& png : pngs) {
    // Entries without data or that do not decode are skipped, so a damaged PNG costs its own size
    // and not the whole icon.
    if (!png.data) {
      continue;
    }
    std::unique_ptr<CGImageSource> source =
        CGImageSource::CreateWithData(png.data->as_string_view());
    std::shared_ptr<const CGImage> image =
        source ? source->CreateImageAtIndex(0) : nullptr;
    if (image) {
      destination->AddImage(std::move(image));
      ++added;
    }
  }
  if (added == 0 || !destination->Finalize()) {
    return std::string();
  }
  return icns;
}

void ApplyShellAppIcon(const AppIconImages& images,
                       const std::string& applied,
                       base::OnceCallback<void(std::string)> done) {
  // A null image brings back the bundle's own icon, which is also what shows when no PNG decodes.
  NSApp->setApplicationIconImage(images.is_default ? NSImage()
                                                   : IcnsImage(images.pngs));
  FinderRunner()->PostTaskAndReplyWithResult(
      FROM_HERE, base::BindOnce(&ApplyFinderIcon, images, applied),
      std::move(done));
}

void ResetShellAppIconForTesting() {
  Finder() = FinderSequence();
}

}  // namespace halvex
