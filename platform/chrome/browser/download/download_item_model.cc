/*
 * Turns a download item's state into text for the download UI and carries the user's answer back
 * to the item. The texts are built on each call from the item's current state, and nothing is
 * cached. The item is not owned: it must be alive for every call, and the discard command ends its
 * life.
 */
#include "chrome/browser/download/download_item_model.h"

#include "components/download/public/common/download_item.h"

namespace {

// Returning a view is fine because every branch yields a string literal, which lives as long as
// the program. A new branch must not return a view of a local string.
std::u16string_view ReasonText(download::DownloadInterruptReason reason) {
  using download::DownloadInterruptReason;
  switch (reason) {
    case download::DOWNLOAD_INTERRUPT_REASON_FILE_ACCESS_DENIED:
      return u"Insufficient permissions";
    case download::DOWNLOAD_INTERRUPT_REASON_FILE_NO_SPACE:
      return u"Disk full";
    case download::DOWNLOAD_INTERRUPT_REASON_FILE_NAME_TOO_LONG:
      return u"Path too long";
    case download::DOWNLOAD_INTERRUPT_REASON_FILE_TOO_LARGE:
      return u"File too large";
    case download::DOWNLOAD_INTERRUPT_REASON_FILE_TRANSIENT_ERROR:
      return u"System busy";
    case download::DOWNLOAD_INTERRUPT_REASON_NETWORK_TIMEOUT:
      return u"Network timeout";
    case download::DOWNLOAD_INTERRUPT_REASON_NETWORK_DISCONNECTED:
      return u"Disconnected";
    case download::DOWNLOAD_INTERRUPT_REASON_NETWORK_SERVER_DOWN:
      return u"Server unavailable";
    // Reasons that the user could not act on differently share one text, here and in the server
    // group below.
    case download::DOWNLOAD_INTERRUPT_REASON_NETWORK_FAILED:
    case download::DOWNLOAD_INTERRUPT_REASON_NETWORK_INVALID_REQUEST:
      return u"Network error";
    case download::DOWNLOAD_INTERRUPT_REASON_SERVER_FAILED:
    case download::DOWNLOAD_INTERRUPT_REASON_SERVER_NO_RANGE:
    case download::DOWNLOAD_INTERRUPT_REASON_SERVER_CONTENT_LENGTH_MISMATCH:
      return u"Server problem";
    case download::DOWNLOAD_INTERRUPT_REASON_SERVER_BAD_CONTENT:
      return u"No file";
    case download::DOWNLOAD_INTERRUPT_REASON_SERVER_UNAUTHORIZED:
      return u"Needs authorization";
    case download::DOWNLOAD_INTERRUPT_REASON_SERVER_CERT_PROBLEM:
      return u"Bad certificate";
    case download::DOWNLOAD_INTERRUPT_REASON_SERVER_FORBIDDEN:
      return u"Forbidden";
    case download::DOWNLOAD_INTERRUPT_REASON_SERVER_UNREACHABLE:
      return u"Unreachable";
    case download::DOWNLOAD_INTERRUPT_REASON_USER_CANCELED:
      return u"Canceled";
    case download::DOWNLOAD_INTERRUPT_REASON_USER_SHUTDOWN:
      return u"Shutdown";
    case download::DOWNLOAD_INTERRUPT_REASON_CRASH:
      return u"Crash";
    // Catches reasons without a text of their own, including that of an item that was never
    // interrupted, so the result is never empty.
    default:
      return u"Download error";
  }
}

}  // namespace

DownloadItemModel::DownloadItemModel(download::DownloadItem* download)
    : download_(download) {}

DownloadItemModel::~DownloadItemModel() = default;

std::u16string DownloadItemModel::GetInterruptDescription() const {
  // A full disk, for example, gives "Failed - Disk full".
  return std::u16string(u"Failed - ") +
         std::u16string(ReasonText(download_->GetLastReason()));
}

std::u16string DownloadItemModel::GetWarningText(const std::u16string& filename,
                                                 size_t* offset) const {
  // The offset is the length of this prefix, 62 UTF-16 units, so it stays right if the wording
  // changes. The caller can use it to find the name in the sentence, even if the same letters also
  // occur elsewhere in it.
  static constexpr std::u16string_view kBefore =
      u"This type of file can harm your computer. Do you want to keep ";
  // Callers that do not need the position may pass null.
  if (offset) {
    *offset = kBefore.size();
  }
  return std::u16string(kBefore) + filename + u" anyway?";
}

void DownloadItemModel::ExecuteCommand(DownloadCommands* commands,
                                       DownloadCommands::Command command) {
  // Has no default branch, so a compiler that warns about unhandled enumerators can point here
  // when a command is added.
  switch (command) {
    case DownloadCommands::KEEP:
      // Records the user's consent on the item, which stays in use afterwards.
      download_->ValidateDangerousDownload();
      break;
    case DownloadCommands::DISCARD:
      // Deletes the partial file and destroys the item.
      download_->Remove();
      // download_ now points to a destroyed item, so nothing after the switch may use it.
      break;
  }
}
