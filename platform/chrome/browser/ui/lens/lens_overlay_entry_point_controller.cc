/*
 * Decides whether Lens entry points are offered, asking the product's one-window switch before the
 * feature flag and the profile.
 */
#include "chrome/browser/ui/lens/lens_overlay_entry_point_controller.h"

#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/ui_features.h"
// Halvex: no Lens entry points.
#include "halvex/browser/core/halvex_features.h"

namespace lens {

LensOverlayEntryPointController::LensOverlayEntryPointController(
    Profile* profile)
    : profile_(profile) {}

bool LensOverlayEntryPointController::IsEnabled() const {
  if (halvex::IsOneWindowEnabled()) {
    return false;
  }
  // The null test stands before the dereference, so a missing profile means disabled.
  return base::FeatureList::IsEnabled(features::kLensOverlay) && profile_ &&
         !profile_->IsOffTheRecord();
}

}  // namespace lens
