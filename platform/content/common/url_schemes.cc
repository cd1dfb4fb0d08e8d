/*
 * Gathers the embedder's schemes into one Schemes value and hands its standard, secure, local and
 * similar lists to the URL library. The savable and extension lists go into two function-local
 * statics, which the getters return by reference.
 */
#include "content/common/url_schemes.h"

#include "base/no_destructor.h"
#include "content/public/common/content_client.h"
#include "content/public/common/url_constants.h"
#include "url/url_util.h"

namespace content {

namespace {

// Built empty on first use and never destroyed, so references to it stay valid until the process
// ends.
std::vector<std::string>& SavableSchemes() {
  static base::NoDestructor<std::vector<std::string>> schemes;
  return *schemes;
}

std::vector<std::string>& ExtensionSchemes() {
  static base::NoDestructor<std::vector<std::string>> schemes;
  return *schemes;
}

}  // namespace

void RegisterContentSchemes() {
  // The content layer's internal schemes have a host and no port.
  url::AddStandardScheme(kChromeUIScheme, url::SCHEME_WITH_HOST);
  url::AddStandardScheme(kChromeUIUntrustedScheme, url::SCHEME_WITH_HOST);
  url::AddStandardScheme(kChromeDevToolsScheme, url::SCHEME_WITH_HOST);

  ContentClient::Schemes schemes;
  // With no client, the loops below run on a default-made Schemes.
  if (ContentClient* client = GetContentClient()) {
    client->AddAdditionalSchemes(&schemes);
  }
  for (const std::string& scheme : schemes.standard_schemes) {
    url::AddStandardScheme(scheme, url::SCHEME_WITH_HOST);
  }
  for (const std::string& scheme : schemes.secure_schemes) {
    url::AddSecureScheme(scheme);
  }
  for (const std::string& scheme : schemes.local_schemes) {
    url::AddLocalScheme(scheme);
  }
  for (const std::string& scheme : schemes.no_access_schemes) {
    url::AddNoAccessScheme(scheme);
  }
  for (const std::string& scheme : schemes.cors_enabled_schemes) {
    url::AddCorsEnabledScheme(scheme);
  }
  for (const std::string& scheme : schemes.csp_bypassing_schemes) {
    url::AddCSPBypassingScheme(scheme);
  }
  for (const std::string& scheme : schemes.empty_document_schemes) {
    url::AddEmptyDocumentScheme(scheme);
  }
  // Assigned, not appended: a second call drops the earlier lists, and a reference taken from a
  // getter before then shows the new content.
  SavableSchemes() = schemes.savable_schemes;
  ExtensionSchemes() = schemes.extension_schemes;
}

const std::vector<std::string>& GetSavableSchemes() {
  return SavableSchemes();
}

const std::vector<std::string>& GetExtensionSchemes() {
  return ExtensionSchemes();
}

}  // namespace content
