// Command-line switches of the library's sync.
#ifndef HALVEX_BROWSER_LIBRARY_SYNC_SWITCHES_H_
#define HALVEX_BROWSER_LIBRARY_SYNC_SWITCHES_H_

namespace halvex::switches {

// Seconds that other devices' operations must have aged before they count as
// evidence in the compaction of this device's log (default one day). 0 makes
// every read a full read with compaction. Read by test builds only.
inline constexpr char kHalvexSyncSettleSeconds[] = "halvex-sync-settle-seconds";

// A directory that stands in for iCloud Drive when the default sync folder
// is worked out.
inline constexpr char kHalvexICloudDriveForTesting[] =
    "halvex-icloud-drive-for-testing";

}  // namespace halvex::switches

#endif  // HALVEX_BROWSER_LIBRARY_SYNC_SWITCHES_H_
