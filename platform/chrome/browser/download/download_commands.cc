/*
 * Binds a command set to its model through a plain pointer it does not own, so the model must
 * outlive it.
 */
#include "chrome/browser/download/download_commands.h"

DownloadCommands::DownloadCommands(DownloadItemModel* model) : model_(model) {}
