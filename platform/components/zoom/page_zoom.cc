/*
 * Moves a page's zoom along a fixed list of factors. The controller stores a logarithmic level, so
 * Zoom converts level to factor, picks the next preset, and converts back.
 */
#include "components/zoom/page_zoom.h"

#include <cmath>

#include "components/zoom/zoom_controller.h"

namespace zoom {

namespace {

// Factors this close are the same step.
constexpr double kEpsilon = 0.001;
// Each zoom level multiplies the size by this.
constexpr double kLevelFactor = 1.2;

}  // namespace

// static
const std::vector<double>& PageZoomSteps::PresetFactors() {
  static const std::vector<double> kFactors = {
      0.25, 1.0 / 3.0, 0.5,  2.0 / 3.0, 0.75, 0.8, 0.9, 1.0, 1.1,
      1.25, 1.5,       1.75, 2.0,       2.5,  3.0, 4.0, 5.0};
  return kFactors;
}

// static
double PageZoomSteps::NextFactor(double factor, PageZoom direction) {
  if (direction == PageZoom::kReset) {
    return 1.0;
  }
  const std::vector<double>& factors = PresetFactors();
  if (direction == PageZoom::kIn) {
    for (double preset : factors) {
      // The margin absorbs rounding from the level conversion: a page at 1.1 may come back as
      // 1.0999999, and without it zooming in would choose 1.1 again.
      if (preset > factor + kEpsilon) {
        return preset;
      }
    }
  } else {
    for (auto it = factors.rbegin(); it != factors.rend(); ++it) {
      if (*it < factor - kEpsilon) {
        return *it;
      }
    }
  }
  return factor;
}

// static
void PageZoomSteps::Zoom(content::WebContents* contents, PageZoom zoom) {
  if (!contents) {
    return;
  }
  ZoomController::CreateForWebContents(contents);
  ZoomController* controller = ZoomController::FromWebContents(contents);
  const double factor = std::pow(kLevelFactor, controller->GetZoomLevel());
  const double next = NextFactor(factor, zoom);
  // The inverse of the pow() above: from level 0 the factor is 1.0, the next preset is 1.1, and
  // the new level is about 0.52.
  controller->SetZoomLevel(std::log(next) / std::log(kLevelFactor));
}

}  // namespace zoom
