// Whether a browser offers the Lens overlay's entry points.
#ifndef CHROME_BROWSER_UI_LENS_LENS_OVERLAY_ENTRY_POINT_CONTROLLER_H_
#define CHROME_BROWSER_UI_LENS_LENS_OVERLAY_ENTRY_POINT_CONTROLLER_H_

class Profile;

namespace lens {

class LensOverlayEntryPointController {
 public:
  explicit LensOverlayEntryPointController(Profile* profile);

  // The feature is on and the profile keeps its history (not off the
  // record).
  bool IsEnabled() const;

 private:
  Profile* const profile_;
};

}  // namespace lens

#endif  // CHROME_BROWSER_UI_LENS_LENS_OVERLAY_ENTRY_POINT_CONTROLLER_H_
