// Registers the URL schemes of the content layer and of its embedder with
// the URL library, once per process at start-up, before other threads
// parse URLs.
#ifndef CONTENT_COMMON_URL_SCHEMES_H_
#define CONTENT_COMMON_URL_SCHEMES_H_

#include <string>
#include <vector>

namespace content {

// Adds the content layer's own standard schemes, then every list of the
// content client's AddAdditionalSchemes (when a client is set).
void RegisterContentSchemes();

// The schemes registered as savable and as extension schemes by the last
// RegisterContentSchemes (the URL library keeps no such lists).
const std::vector<std::string>& GetSavableSchemes();
const std::vector<std::string>& GetExtensionSchemes();

}  // namespace content

#endif  // CONTENT_COMMON_URL_SCHEMES_H_
