// The user's zoom steps of a page: in and out through the preset zoom
// factors, or back to the default.
#ifndef COMPONENTS_ZOOM_PAGE_ZOOM_H_
#define COMPONENTS_ZOOM_PAGE_ZOOM_H_

#include <vector>

namespace content {
class WebContents;
}

namespace zoom {

enum class PageZoom { kOut = -1, kReset = 0, kIn = 1 };

class PageZoomSteps {
 public:
  // The preset factors, smallest first (1.0 is the default).
  static const std::vector<double>& PresetFactors();
  // The nearest preset factor beyond `factor` in `direction`; `factor`
  // itself at either end of the presets.
  static double NextFactor(double factor, PageZoom direction);
  // Zooms the page (made a zoom controller when it has none).
  static void Zoom(content::WebContents* contents, PageZoom zoom);
};

}  // namespace zoom

#endif  // COMPONENTS_ZOOM_PAGE_ZOOM_H_
