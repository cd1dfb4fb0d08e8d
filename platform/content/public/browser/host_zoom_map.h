// The zoom levels of a browser context's pages: a default level, which a
// page without a level of its own is shown at, levels of hosts, levels of
// a scheme and host, and temporary levels of single pages. A level is a
// power of 1.2: level 1 is 120%, level 0 100%.
#ifndef CONTENT_PUBLIC_BROWSER_HOST_ZOOM_MAP_H_
#define CONTENT_PUBLIC_BROWSER_HOST_ZOOM_MAP_H_

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/callback_list.h"
#include "base/functional/callback.h"

namespace content {

class BrowserContext;
class ZoomLevelDelegate;

class HostZoomMap {
 public:
  enum ZoomLevelChangeMode {
    // A host's level, whatever the scheme.
    ZOOM_CHANGED_FOR_HOST,
    // The level of one scheme and host; it wins over the host's.
    ZOOM_CHANGED_FOR_SCHEME_AND_HOST,
    // One page's level until it is cleared, kept in memory only.
    ZOOM_CHANGED_TEMPORARY_ZOOM,
  };

  struct ZoomLevelChange {
    ZoomLevelChangeMode mode = ZOOM_CHANGED_FOR_HOST;
    std::string host;
    std::string scheme;
    double zoom_level = 0;
  };
  using ZoomLevelVector = std::vector<ZoomLevelChange>;
  using ZoomLevelChangedCallback =
      base::RepeatingCallback<void(const ZoomLevelChange&)>;

  // The map of `context`, made on first use with the context's zoom-level
  // delegate (which then loads the stored levels) and destroyed with the
  // context's other services.
  static HostZoomMap* GetDefaultForBrowserContext(BrowserContext* context);

  // The factor of `level`: 1.2 raised to the level.
  static double ZoomLevelToZoomFactor(double level);
  // The level of `factor`: its logarithm to base 1.2.
  static double ZoomFactorToZoomLevel(double factor);

  explicit HostZoomMap(std::unique_ptr<ZoomLevelDelegate> delegate);
  HostZoomMap(const HostZoomMap&) = delete;
  HostZoomMap& operator=(const HostZoomMap&) = delete;
  ~HostZoomMap();

  double GetDefaultZoomLevel() const { return default_level_; }
  // A level that is not a finite number is ignored; the callbacks run
  // only when the level changes.
  void SetDefaultZoomLevel(double level);
  [[nodiscard]] base::CallbackListSubscription
  AddDefaultZoomLevelChangedCallback(base::RepeatingClosure callback);

  // The level of a page of `host` under `scheme`: the scheme and host's
  // level, else the host's, else the default.
  double GetZoomLevelForHostAndScheme(const std::string& scheme,
                                      const std::string& host) const;
  bool HasZoomLevel(const std::string& scheme, const std::string& host) const;
  // Sets a host's level; the default level (or a level that is not a
  // finite number) removes the host's own. An empty host is ignored.
  void SetZoomLevelForHost(const std::string& host, double level);
  void SetZoomLevelForHostAndScheme(const std::string& scheme,
                                    const std::string& host,
                                    double level);
  // A page's temporary level (`page_id` names the page, `host` its host).
  void SetTemporaryZoomLevel(int page_id,
                             const std::string& host,
                             double level);
  void ClearTemporaryZoomLevel(int page_id);
  // Host levels by host, then scheme-and-host levels, then temporary ones.
  ZoomLevelVector GetAllZoomLevels() const;
  // Told of every change of a host, scheme-and-host or temporary level
  // (a removal with the default level).
  [[nodiscard]] base::CallbackListSubscription AddZoomLevelChangedCallback(
      ZoomLevelChangedCallback callback);

  // What keeps the levels; null when nothing does (off the record).
  ZoomLevelDelegate* zoom_level_delegate() const { return delegate_.get(); }

 private:
  void Changed(ZoomLevelChangeMode mode,
               const std::string& scheme,
               const std::string& host,
               double level);

  double default_level_ = 0;
  std::map<std::string, double> host_levels_;
  std::map<std::pair<std::string, std::string>, double> scheme_host_levels_;
  std::map<int, std::pair<std::string, double>> temporary_levels_;
  base::RepeatingCallbackList<void()> default_changed_;
  base::RepeatingCallbackList<void(const ZoomLevelChange&)> level_changed_;
  // Last: the delegate may hold subscriptions of the lists above.
  std::unique_ptr<ZoomLevelDelegate> delegate_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_HOST_ZOOM_MAP_H_
