// Preferences the browser keeps for its renderers, and the service through
// which a renderer stores one it changed.
#ifndef THIRD_PARTY_BLINK_PUBLIC_COMMON_RENDERER_PREFERENCES_H_
#define THIRD_PARTY_BLINK_PUBLIC_COMMON_RENDERER_PREFERENCES_H_

namespace blink {

struct RendererPreferences {
  // Whether view-source pages wrap their lines.
  bool view_source_line_wrap_enabled = false;
};

namespace mojom {
// blink.mojom.PersistentRendererPrefsService
class PersistentRendererPrefsService {
 public:
  virtual ~PersistentRendererPrefsService() = default;
  virtual void SetViewSourceLineWrapping(bool value) = 0;
};
}  // namespace mojom

}  // namespace blink

#endif  // THIRD_PARTY_BLINK_PUBLIC_COMMON_RENDERER_PREFERENCES_H_
