#ifndef CHROME_BROWSER_AUTOCOMPLETE_AUTOCOMPLETE_CLASSIFIER_FACTORY_H_
#define CHROME_BROWSER_AUTOCOMPLETE_AUTOCOMPLETE_CLASSIFIER_FACTORY_H_

class AutocompleteClassifier;
class Profile;

// The classifier of a profile, made on first use, destroyed with it.
class AutocompleteClassifierFactory {
 public:
  static AutocompleteClassifier* GetForProfile(Profile* profile);
};

#endif  // CHROME_BROWSER_AUTOCOMPLETE_AUTOCOMPLETE_CLASSIFIER_FACTORY_H_
