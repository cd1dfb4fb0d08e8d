// The search engines of a profile, made (and starting to load) on first
// use over the profile's preferences, which keep them; an off-the-record
// profile uses those of its original profile.
#ifndef CHROME_BROWSER_SEARCH_ENGINES_TEMPLATE_URL_SERVICE_FACTORY_H_
#define CHROME_BROWSER_SEARCH_ENGINES_TEMPLATE_URL_SERVICE_FACTORY_H_

class Profile;
class TemplateURLService;

class TemplateURLServiceFactory {
 public:
  static TemplateURLService* GetForProfile(Profile* profile);
};

#endif  // CHROME_BROWSER_SEARCH_ENGINES_TEMPLATE_URL_SERVICE_FACTORY_H_
