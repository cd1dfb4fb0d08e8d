/*
 * Converts between the three frame preferences and ShellWindowFrameSettings. The style is stored
 * as a name but handled as a number, so both functions have to keep the same pairing of names and
 * numbers.
 */
#include "halvex/browser/window/shell_window_frame.h"

#include "components/prefs/pref_service.h"
#include "halvex/browser/core/halvex_prefs.h"

namespace halvex {

namespace {
constexpr char kSolarPanel[] = "solar_panel";
constexpr char kHullRivets[] = "hull_rivets";
constexpr char kTelemetry[] = "telemetry";
}  // namespace

ShellWindowFrameSettings ReadWindowFrameSettings(PrefService* local_state) {
  ShellWindowFrameSettings settings;
  settings.enabled = local_state->GetBoolean(prefs::kWindowFrameEnabled);
  const std::string& style = local_state->GetString(prefs::kWindowFrameStyle);
  // The match is exact and case-sensitive: "Telemetry" equals neither name tested here and becomes
  // 1.
  settings.style = style == kSolarPanel ? 0 : style == kTelemetry ? 2 : 1;
  settings.width =
      local_state->GetInteger(prefs::kWindowFrameWidth) == 16 ? 16 : 8;
  return settings;
}

void WriteWindowFrameSettings(PrefService* local_state,
                              const ShellWindowFrameSettings& settings) {
  // Checked before the first setter, so a width such as 12 leaves all three preferences untouched
  // instead of half updated.
  if (settings.width != 8 && settings.width != 16) {
    return;
  }
  local_state->SetBoolean(prefs::kWindowFrameEnabled, settings.enabled);
  local_state->SetString(prefs::kWindowFrameStyle,
                         settings.style == 2   ? kTelemetry
                         : settings.style == 0 ? kSolarPanel
                                               : kHullRivets);
  local_state->SetInteger(prefs::kWindowFrameWidth, settings.width);
}

}  // namespace halvex
