/*
 * Gives the autocomplete code its access to one profile's history, search engines and scheme
 * classifier. Both services are looked up on each call rather than cached, and the profile pointer
 * is not owned, so the profile must outlive this client.
 */
#include "chrome/browser/autocomplete/chrome_autocomplete_provider_client.h"

#include "chrome/browser/history/history_service_factory.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/search_engines/template_url_service_factory.h"

ChromeAutocompleteProviderClient::ChromeAutocompleteProviderClient(
    Profile* profile)
    : profile_(profile), scheme_classifier_(profile) {}

ChromeAutocompleteProviderClient::~ChromeAutocompleteProviderClient() = default;

history::HistoryService* ChromeAutocompleteProviderClient::GetHistoryService() {
  return HistoryServiceFactory::GetForProfile(
      profile_, ServiceAccessType::EXPLICIT_ACCESS);
}

TemplateURLService* ChromeAutocompleteProviderClient::GetTemplateURLService() {
  return TemplateURLServiceFactory::GetForProfile(profile_);
}

const AutocompleteSchemeClassifier&
ChromeAutocompleteProviderClient::GetSchemeClassifier() const {
  // Refers to a member, so the reference is good only while this client lives.
  return scheme_classifier_;
}
