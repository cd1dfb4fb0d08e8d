// Names of the platform preferences that the browser layer registers.
#ifndef CHROME_COMMON_PREF_NAMES_H_
#define CHROME_COMMON_PREF_NAMES_H_

namespace prefs {

// Local state.
inline constexpr char kFirstRunFinished[] = "browser.first_run_finished";
// Whether the platform's internal debugging pages may be opened.
inline constexpr char kInternalOnlyUisEnabled[] = "internal_only_uis_enabled";
// Local state: quitting asks to hold the quit keys first (the Mac's
// confirm-to-quit panel).
inline constexpr char kConfirmToQuitEnabled[] = "browser.confirm_to_quit";
// The memory-saving mode: 0 off, 2 on.
inline constexpr char kMemorySaverModeState[] =
    "performance_tuning.high_efficiency_mode.state";
// DNS over HTTPS: "off", "automatic" or "secure".
inline constexpr char kDnsOverHttpsMode[] = "dns_over_https.mode";

// Profile.
// What start-up opens: 1 the last session, 4 given pages, 5 a new tab,
// 6 the last session and given pages.
// Caret browsing: the keyboard moves a caret through the page's text.
inline constexpr char kCaretBrowsingEnabled[] =
    "settings.a11y.caretbrowsing.enabled";
// The focused element is outlined.
inline constexpr char kAccessibilityFocusHighlightEnabled[] =
    "settings.a11y.focus_highlight";
// Captions are made for the sound of pages.
inline constexpr char kLiveCaptionEnabled[] =
    "accessibility.captions.live_caption_enabled";
// The smallest font size pages are drawn with, in pixels.
inline constexpr char kWebKitMinimumFontSize[] =
    "webkit.webprefs.minimum_font_size";
// Every page is loaded over HTTPS, with a warning before falling back.
inline constexpr char kHttpsOnlyModeEnabled[] = "https_only_mode_enabled";
// Preloading: 0 extended, 1 standard, 2 off.
inline constexpr char kNetworkPredictionOptions[] =
    "net.network_prediction_options";
// Requests carry the Do Not Track header.
inline constexpr char kEnableDoNotTrack[] = "enable_do_not_track";
// Where downloads go.
inline constexpr char kDownloadDefaultDirectory[] =
    "download.default_directory";
// The default zoom level of the profile's pages (0 is 100%).
inline constexpr char kPartitionDefaultZoomLevel[] =
    "partition.default_zoom_level";
// Whether the permissions of sites the user no longer visits are revoked
// on their own.
inline constexpr char kUnusedSitePermissionsRevocationEnabled[] =
    "safety_hub.unused_site_permissions_revocation.enabled";
// The zoom levels of hosts: {host: level}.
inline constexpr char kPartitionPerHostZoomLevels[] =
    "partition.per_host_zoom_levels";
inline constexpr char kRestoreOnStartup[] = "session.restore_on_startup";
// The last browser window's placement: "left", "top", "right", "bottom",
// "maximized" and the "work_area_*" edges of its display.
inline constexpr char kBrowserWindowPlacement[] = "browser.window_placement";
// Whether private windows may open: 0 allowed, 1 disabled, 2 forced.
inline constexpr char kIncognitoModeAvailability[] =
    "incognito.mode_availability";
// The address a new tab opens in place of the new-tab page (by policy);
// empty for the new-tab page.
inline constexpr char kNewTabPageLocationOverride[] = "newtab_page_location";
inline constexpr char kExtensionsPinnedByDefault[] =
    "extensions.pinned_by_default";
inline constexpr char kCredentialsEnableService[] =
    "credentials_enable_service";
inline constexpr char kCredentialsEnableAutosignin[] =
    "credentials_enable_autosignin";
inline constexpr char kCredentialsEnablePasskeys[] =
    "credentials_enable_passkeys";
inline constexpr char kPasswordLeakDetectionEnabled[] =
    "profile.password_manager_leak_detection";
inline constexpr char kAutofillProfileEnabled[] = "autofill.profile_enabled";
inline constexpr char kAutofillCreditCardEnabled[] =
    "autofill.credit_card_enabled";
inline constexpr char kSafeBrowsingEnabled[] = "safebrowsing.enabled";
// Whether each download asks where to save its file.
inline constexpr char kPromptForDownload[] = "download.prompt_for_download";

}  // namespace prefs

#endif  // CHROME_COMMON_PREF_NAMES_H_
