// Feeds raw bytes as the extra data a restored tab brings from the session
// files (one "key=value" pair per line; the files are read back as they were
// left): the records given to the tab at restore, and the data written of it
// again. What the tab took must come back under the current keys.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/logging.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/tab_identity_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  halvex::TabSessionData session;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    const size_t equals = line.find('=');
    if (equals != std::string_view::npos) {
      session[std::string(line.substr(0, equals))] =
          std::string(line.substr(equals + 1));
    }
    text = end == std::string_view::npos ? std::string_view()
                                         : text.substr(end + 1);
  }

  std::unique_ptr<content::WebContents> contents =
      content::WebContents::Create(content::WebContents::CreateParams(nullptr));
  halvex::ApplyTabSessionData(contents.get(), session);
  // A second restore of the same data changes nothing.
  const halvex::TabSessionData written =
      halvex::BuildTabSessionData(contents.get());
  halvex::ApplyTabSessionData(contents.get(), session);
  CHECK(halvex::BuildTabSessionData(contents.get()) == written);

  for (const char* key :
       {halvex::kTabEntryIdKey, halvex::kTabSpaceIdKey, halvex::kTabUidKey}) {
    const std::string* given = halvex::FindTabSessionValue(session, key);
    auto it = written.find(key);
    if (given && !given->empty()) {
      CHECK(it != written.end() && it->second == *given);
    }
  }
  const std::string* box =
      halvex::FindTabSessionValue(session, halvex::kTabBoxKey);
  CHECK(halvex::IsTabInBox(contents.get()) == (box && *box == "1"));
  return 0;
}
