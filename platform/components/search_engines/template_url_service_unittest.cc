/*
 * Exercises the search engine service through its public methods, and the templates' display and
 * filling through an engine's url_ref(). Service tests build engines with Engine(), hand them over
 * with Add() and keep the raw pointer it returns, while ChangeCounter records what observers hear.
 * Tests that call Load() need a TaskEnvironment and RunUntilIdle(), since loading ends in a later
 * task; the others use the service unloaded. Persistence is checked by opening a second service
 * over the same preferences, or by writing the stored list by hand.
 */
#include "components/search_engines/template_url_service.h"

#include <memory>

#include "base/test/task_environment.h"
#include "base/values.h"
#include "components/prefs/test/testing_pref_service.h"
#include "components/search_engines/template_url.h"
#include "components/search_engines/template_url_service_observer.h"
#include "gtest/gtest.h"

namespace {

// Derives the title from the keyword, so u"a" gives u"a name" and a test can predict both. No id
// is set, because Add() assigns it.
std::unique_ptr<TemplateURL> Engine(const std::u16string& keyword,
                                    const std::string& url) {
  TemplateURLData data;
  data.SetKeyword(keyword);
  data.SetShortName(keyword + u" name");
  data.SetURL(url);
  return std::make_unique<TemplateURL>(data);
}

// Its counts are public so that a test can zero them between steps. It does not unregister itself,
// so a counter that dies before its service must be removed by the test.
class ChangeCounter : public TemplateURLServiceObserver {
 public:
  void OnTemplateURLServiceChanged() override { ++changes; }
  void OnTemplateURLServiceShuttingDown() override { ++shutdowns; }
  int changes = 0;
  int shutdowns = 0;
};

TEST(TemplateURLServiceTest, LoadsLaterAndKeepsEnginesInOrder) {
  // Declared before the service, so that it outlives the service and the task that Load() posts.
  base::test::TaskEnvironment task_environment;
  TemplateURLService service;
  ChangeCounter counter;
  service.AddObserver(&counter);
  TemplateURL* a =
      service.Add(Engine(u"a", "https://a.example/?q={searchTerms}"));
  TemplateURL* b = service.Add(Engine(u"b", "https://b.example/{searchTerms}"));
  service.Load();
  EXPECT_FALSE(service.loaded());
  task_environment.RunUntilIdle();
  EXPECT_TRUE(service.loaded());
  // The two engines added before loading told nobody; the one change is the end of loading.
  EXPECT_EQ(1, counter.changes);
  EXPECT_EQ((TemplateURLService::TemplateURLVector{a, b}),
            service.GetTemplateURLs());
  EXPECT_EQ(b, service.GetTemplateURLForKeyword(u"b"));
  // Keywords are matched with their case, so u"B" does not find u"b".
  EXPECT_EQ(nullptr, service.GetTemplateURLForKeyword(u"B"));
  EXPECT_EQ(nullptr, service.GetTemplateURLForKeyword(u""));
  // Empty and taken keywords are refused.
  EXPECT_EQ(nullptr,
            service.Add(Engine(u"", "https://c.example/{searchTerms}")));
  EXPECT_EQ(nullptr,
            service.Add(Engine(u"a", "https://d.example/{searchTerms}")));
  service.SetUserSelectedDefaultSearchProvider(a);
  EXPECT_EQ(a, service.GetDefaultSearchProvider());
  // The default is a raw pointer to one of the service's engines, so removing that engine has to
  // clear it too.
  service.Remove(a);
  EXPECT_EQ(nullptr, service.GetDefaultSearchProvider());
  // The counter is declared after the service and dies first; it must leave the list before the
  // service's destructor tells the observers.
  service.RemoveObserver(&counter);
}

// After a removal, a new engine must not take an id still held by another:
// pages name engines by id.
TEST(TemplateURLServiceTest, IdsAreNeverReused) {
  TemplateURLService service;
  TemplateURL* a = service.Add(Engine(u"a", "https://a.example/{searchTerms}"));
  TemplateURL* b = service.Add(Engine(u"b", "https://b.example/{searchTerms}"));
  // Ids are copied out while their engines exist, since a removed engine can no longer be asked.
  const int64_t b_id = b->id();
  EXPECT_NE(a->id(), b_id);
  service.Remove(a);
  // Counting engines would fail here: only b (id 2) is left, and size plus one would hand out 2
  // again.
  TemplateURL* c = service.Add(Engine(u"c", "https://c.example/{searchTerms}"));
  const int64_t c_id = c->id();
  EXPECT_NE(b_id, c_id);
  service.Remove(c);
  // Taking the highest id plus one would pass above but fail here: with c (id 3) gone, b's 2 is
  // the highest, and d would get 3 again.
  TemplateURL* d = service.Add(Engine(u"d", "https://d.example/{searchTerms}"));
  EXPECT_NE(b_id, d->id());
  EXPECT_NE(c_id, d->id());
}

TEST(TemplateURLServiceTest, ObserversHearTheShutdown) {
  ChangeCounter counter;
  {
    // The inner scope destroys the service while the counter is alive and still registered.
    TemplateURLService service;
    service.AddObserver(&counter);
  }
  EXPECT_EQ(1, counter.shutdowns);
}

// Reset and set-active change an engine of the service, store it and tell
// the observers; anything else is refused.
TEST(TemplateURLServiceTest, ResetAndSetActiveChangeOwnEnginesOnly) {
  base::test::TaskEnvironment task_environment;
  TemplateURLService service;
  ChangeCounter counter;
  service.AddObserver(&counter);
  // Loads first, because changes made before loading has finished are not reported.
  service.Load();
  task_environment.RunUntilIdle();
  TemplateURL* a = service.Add(Engine(u"a", "https://a.example/{searchTerms}"));
  TemplateURL* b = service.Add(Engine(u"b", "https://b.example/{searchTerms}"));
  const int64_t a_id = a->id();
  // Drops the counts of the load and the two additions, so that the numbers below belong to the
  // resets alone.
  counter.changes = 0;

  EXPECT_TRUE(service.ResetTemplateURL(a, u"New", u"new.example",
                                       "https://new.example/?q={searchTerms}"));
  EXPECT_EQ(u"New", a->short_name());
  EXPECT_EQ(u"new.example", a->keyword());
  EXPECT_EQ("https://new.example/?q={searchTerms}", a->url());
  // The engine is changed in place: its pointer and id stay valid for whoever holds them.
  EXPECT_EQ(a_id, a->id());
  EXPECT_EQ(a, service.GetTemplateURLForKeyword(u"new.example"));
  EXPECT_EQ(1, counter.changes);
  // Its own keyword again is fine; another engine's, an empty one or an
  // engine of another service are not.
  EXPECT_TRUE(service.ResetTemplateURL(a, u"Again", u"new.example",
                                       "https://new.example/{searchTerms}"));
  EXPECT_FALSE(service.ResetTemplateURL(a, u"X", u"b", "https://x/"));
  EXPECT_FALSE(service.ResetTemplateURL(a, u"X", u"", "https://x/"));
  // Lives on the stack and was never added, so the service must turn it away by ownership and not
  // by its contents.
  TemplateURL foreign(TemplateURLData{});
  EXPECT_FALSE(service.ResetTemplateURL(&foreign, u"X", u"x", "https://x/"));
  EXPECT_FALSE(service.ResetTemplateURL(nullptr, u"X", u"x", "https://x/"));
  // The title u"X" of the refused calls never arrived, and only the two accepted resets were
  // reported.
  EXPECT_EQ(u"Again", a->short_name());
  EXPECT_EQ(2, counter.changes);

  // An engine the browser may still replace, with no choice by the user recorded yet.
  TemplateURLData auto_added;
  auto_added.SetKeyword(u"c");
  auto_added.SetURL("https://c.example/{searchTerms}");
  auto_added.safe_for_autoreplace = true;
  auto_added.is_active = TemplateURLData::ActiveStatus::kUnspecified;
  TemplateURL* c = service.Add(std::make_unique<TemplateURL>(auto_added));
  service.SetIsActiveTemplateURL(c, true);
  EXPECT_EQ(TemplateURLData::ActiveStatus::kTrue, c->is_active());
  // Activating does two things: it sets the status and ends the permission to replace the engine.
  EXPECT_FALSE(c->safe_for_autoreplace());
  service.SetIsActiveTemplateURL(b, false);
  EXPECT_EQ(TemplateURLData::ActiveStatus::kFalse, b->is_active());
  counter.changes = 0;
  service.SetIsActiveTemplateURL(&foreign, false);
  service.Remove(&foreign);
  EXPECT_EQ(0, counter.changes);
  // kTrue is what default data starts with, so this shows that the refused call left the status
  // alone.
  EXPECT_EQ(TemplateURLData::ActiveStatus::kTrue, foreign.is_active());
  service.RemoveObserver(&counter);
}

// The engines, their changes and the next id outlive the service: a new
// service over the same preferences has them, and never gives an id of a
// removed engine again.
TEST(TemplateURLServiceTest, EnginesAndIdsOutliveARestart) {
  base::test::TaskEnvironment task_environment;
  // Outlives both services. The preferences must be registered before a service is built, because
  // its constructor already reads them.
  TestingPrefServiceSimple prefs;
  TemplateURLService::RegisterProfilePrefs(prefs.registry());
  int64_t removed_id = 0;
  int64_t b_id = 0;
  {
    TemplateURLService service(&prefs);
    // There is no Load() in this scope: changes must reach the preferences even from a service
    // that has not loaded.
    service.Add(Engine(u"a", "https://a.example/{searchTerms}"));
    TemplateURL* b =
        service.Add(Engine(u"b", "https://b.example/{searchTerms}"));
    b_id = b->id();
    TemplateURL* c =
        service.Add(Engine(u"c", "https://c.example/{searchTerms}"));
    removed_id = c->id();
    service.ResetTemplateURL(b, u"Bee", u"bee", "https://bee.example/%s");
    service.SetIsActiveTemplateURL(b, false);
    // c has the highest id, so after its removal the remaining engines no longer show that the id
    // was used.
    service.Remove(c);
  }
  TemplateURLService service(&prefs);
  service.Load();
  task_environment.RunUntilIdle();
  const TemplateURLService::TemplateURLVector engines =
      service.GetTemplateURLs();
  ASSERT_EQ(2u, engines.size());
  EXPECT_EQ(u"a", engines[0]->keyword());
  EXPECT_EQ(u"a name", engines[0]->short_name());
  EXPECT_EQ(b_id, engines[1]->id());
  EXPECT_EQ(u"Bee", engines[1]->short_name());
  EXPECT_EQ(u"bee", engines[1]->keyword());
  EXPECT_EQ("https://bee.example/%s", engines[1]->url());
  EXPECT_EQ(TemplateURLData::ActiveStatus::kFalse, engines[1]->is_active());
  TemplateURL* d = service.Add(Engine(u"d", "https://d.example/{searchTerms}"));
  // With ids 1, 2 and 3 given out and 3 removed, a next id worked out from the stored engines
  // would be 3 again; only the stored next id prevents that.
  EXPECT_GT(d->id(), removed_id);
  // A taken keyword is still refused after the restart.
  EXPECT_EQ(nullptr, service.Add(Engine(u"a", "https://x.example/")));
}

// Stored engines that cannot be read are skipped one by one; the others
// load, and the next id stays above every loaded one.
TEST(TemplateURLServiceTest, UnreadableStoredEnginesAreSkipped) {
  TestingPrefServiceSimple prefs;
  TemplateURLService::RegisterProfilePrefs(prefs.registry());
  // Builds one stored engine. The id is a string because a base::Value integer has 32 bits and ids
  // have 64.
  auto engine = [](const char* id, const char* keyword, int active) {
    base::Value::Dict dict;
    dict.Set("id", id);
    dict.Set("short_name", std::string(keyword) + " name");
    dict.Set("keyword", keyword);
    dict.Set("url", "https://x.example/{searchTerms}");
    dict.Set("active", active);
    return dict;
  };
  base::Value::List stored;
  // The first holder of id 7 and keyword "good"; later entries that repeat either one lose to it.
  stored.Append(engine("7", "good", 1));
  stored.Append("not a dictionary");
  stored.Append(engine("x", "bad-id", 1));
  stored.Append(engine("-3", "negative-id", 1));
  stored.Append(engine("8", "", 1));
  // This entry repeats only the id and the next one only the keyword, so each check is tested by
  // itself.
  stored.Append(engine("7", "same-id", 1));
  stored.Append(engine("9", "good", 1));
  // 7 is not an active status; the whole entry is dropped instead of getting a default status.
  stored.Append(engine("10", "bad-active", 7));
  base::Value::Dict no_url = engine("11", "no-url", 1);
  no_url.Remove("url");
  stored.Append(std::move(no_url));
  // Stands last, so a reader that gave up at the first bad entry would miss it. Its active value 2
  // reads back as kFalse.
  stored.Append(engine("12", "also-good", 2));
  prefs.SetList("search_engines.engines", std::move(stored));
  // With no readable next id, the service must work one out from the engines it loaded.
  prefs.SetString("search_engines.next_id", "garbage");

  TemplateURLService service(&prefs);
  // Engines read by the constructor are available without Load().
  const TemplateURLService::TemplateURLVector engines =
      service.GetTemplateURLs();
  ASSERT_EQ(2u, engines.size());
  EXPECT_EQ(7, engines[0]->id());
  EXPECT_EQ(u"good", engines[0]->keyword());
  EXPECT_EQ(12, engines[1]->id());
  EXPECT_EQ(TemplateURLData::ActiveStatus::kFalse, engines[1]->is_active());
  // The highest loaded id is 12, so the next is 13.
  EXPECT_EQ(13, service.Add(Engine(u"new", "https://n.example/"))->id());
}

TEST(TemplateURLRefTest, DisplayUrlShowsThePlaceholder) {
  // The service only lends its search terms data here; the engine is not added to it.
  TemplateURLService service;
  auto engine =
      Engine(u"a", "https://a.example/s/{searchTerms}?q={searchTerms}");
  EXPECT_EQ(u"https://a.example/s/%s?q=%s",
            engine->url_ref().DisplayURL(service.search_terms_data()));
}

TEST(TemplateURLRefTest, ReplacesEveryTermsParameterEscaped) {
  TemplateURLService service;
  auto engine =
      Engine(u"a", "https://a.example/s/{searchTerms}?q={searchTerms}");
  EXPECT_TRUE(
      engine->url_ref().SupportsReplacement(service.search_terms_data()));
  // A space becomes "+", "&" becomes %26, "=" becomes %3D and 猫 its three UTF-8 bytes %E7%8C%AB,
  // alike in path and query.
  EXPECT_EQ("https://a.example/s/a+%26+b%3D%E7%8C%AB?q=a+%26+b%3D%E7%8C%AB",
            engine->url_ref().ReplaceSearchTerms(
                TemplateURLRef::SearchTermsArgs(u"a & b=猫"),
                service.search_terms_data()));
  auto without = Engine(u"b", "https://b.example/search");
  EXPECT_FALSE(
      without->url_ref().SupportsReplacement(service.search_terms_data()));
  // Without a placeholder the result is empty, not the bare address.
  EXPECT_EQ("", without->url_ref().ReplaceSearchTerms(
                    TemplateURLRef::SearchTermsArgs(u"x"),
                    service.search_terms_data()));
  // Has a placeholder but is no valid address once filled, so it is not supported either.
  auto broken = Engine(u"c", "not an address {searchTerms}");
  EXPECT_FALSE(
      broken->url_ref().SupportsReplacement(service.search_terms_data()));
}

// Written templates and their stored form: "%s" and "%S" become the two
// placeholders, shown back as written.
TEST(TemplateURLRefTest, DisplayUrlsConvertBothWays) {
  TemplateURLService service;
  // A "%" before another letter, or at the very end with nothing after it, stays as it is.
  const struct {
    const char16_t* display;
    const char* stored;
  } kCases[] = {
      {u"https://a.example/?q=%s", "https://a.example/?q={searchTerms}"},
      {u"https://a.example/%S",
       "https://a.example/{google:unescapedSearchTerms}"},
      {u"https://a.example/%s/%S",
       "https://a.example/{searchTerms}/{google:unescapedSearchTerms}"},
      {u"https://a.example/100%", "https://a.example/100%"},
      {u"https://a.example/%x%", "https://a.example/%x%"},
      {u"", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.stored);
    const std::string stored = TemplateURLRef::DisplayURLToURLRef(c.display);
    EXPECT_EQ(c.stored, stored);
    // Converts the stored form back, so each case must survive the round trip unchanged.
    EXPECT_EQ(c.display, Engine(u"k", stored)
                             ->url_ref()
                             .DisplayURL(service.search_terms_data()));
  }
  // The unescaped placeholder takes the terms as typed.
  auto engine = Engine(u"u", "https://u.example/{google:unescapedSearchTerms}");
  EXPECT_TRUE(
      engine->url_ref().SupportsReplacement(service.search_terms_data()));
  // The space stays a space, where {searchTerms} would have given "a+b".
  EXPECT_EQ("https://u.example/a b",
            engine->url_ref().ReplaceSearchTerms(
                TemplateURLRef::SearchTermsArgs(u"a b"),
                service.search_terms_data()));
}

}  // namespace
