/*
 * Holds the observer list that concrete collections notify through observers(); walking the
 * browsers is left to the subclasses.
 */
#include "chrome/browser/ui/browser_window/public/browser_collection.h"

BrowserCollection::BrowserCollection() = default;
BrowserCollection::~BrowserCollection() = default;

void BrowserCollection::AddObserver(BrowserCollectionObserver* observer) {
  observers_.AddObserver(observer);
}

void BrowserCollection::RemoveObserver(BrowserCollectionObserver* observer) {
  observers_.RemoveObserver(observer);
}
