// The browser layer's content client: the schemes it adds in every process.
#ifndef CHROME_COMMON_CHROME_CONTENT_CLIENT_H_
#define CHROME_COMMON_CHROME_CONTENT_CLIENT_H_

#include "content/public/common/content_client.h"

class ChromeContentClient : public content::ContentClient {
 public:
  ChromeContentClient();
  ~ChromeContentClient() override;

  void AddAdditionalSchemes(Schemes* schemes) override;
};

#endif  // CHROME_COMMON_CHROME_CONTENT_CLIENT_H_
