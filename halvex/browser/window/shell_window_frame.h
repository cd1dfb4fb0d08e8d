// The decorative window frame's three local-state settings (registered by
// RegisterWindowFramePrefs), and the record the frame bridge draws.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_WINDOW_FRAME_H_
#define HALVEX_BROWSER_WINDOW_SHELL_WINDOW_FRAME_H_

#include <cstdint>
#include <string>

class PrefService;

namespace halvex {

// style: 0 "solar_panel", 1 "hull_rivets", 2 "telemetry"; width 8 or 16.
struct ShellWindowFrameSettings {
  bool enabled = true;
  int32_t style = 1;
  int32_t width = 8;

  friend bool operator==(const ShellWindowFrameSettings&,
                         const ShellWindowFrameSettings&) = default;
};

struct ShellWindowFrameStyle {
  bool enabled = false;
  int32_t style = 1;
  int32_t width = 8;
  // The active space's name, or the private space's title.
  std::u16string space_name;

  friend bool operator==(const ShellWindowFrameStyle&,
                         const ShellWindowFrameStyle&) = default;
};

// An unknown style reads as "hull_rivets", a width other than 16 as 8.
ShellWindowFrameSettings ReadWindowFrameSettings(PrefService* local_state);
// Writes nothing when the width is neither 8 nor 16.
void WriteWindowFrameSettings(PrefService* local_state,
                              const ShellWindowFrameSettings& settings);

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_WINDOW_FRAME_H_
