#include "components/search_engines/template_url_service.h"

#include <memory>

#include "base/test/task_environment.h"
#include "components/search_engines/template_url.h"
#include "components/search_engines/template_url_service_observer.h"
#include "gtest/gtest.h"

namespace {

std::unique_ptr<TemplateURL> Engine(const std::u16string& keyword,
                                    const std::string& url) {
  TemplateURLData data;
  data.SetKeyword(keyword);
  data.SetShortName(keyword + u" name");
  data.SetURL(url);
  return std::make_unique<TemplateURL>(data);
}

class ChangeCounter : public TemplateURLServiceObserver {
 public:
  void OnTemplateURLServiceChanged() override { ++changes; }
  void OnTemplateURLServiceShuttingDown() override { ++shutdowns; }
  int changes = 0;
  int shutdowns = 0;
};

TEST(TemplateURLServiceTest, LoadsLaterAndKeepsEnginesInOrder) {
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
  EXPECT_EQ(1, counter.changes);
  EXPECT_EQ((TemplateURLService::TemplateURLVector{a, b}),
            service.GetTemplateURLs());
  EXPECT_EQ(b, service.GetTemplateURLForKeyword(u"b"));
  EXPECT_EQ(nullptr, service.GetTemplateURLForKeyword(u"B"));
  EXPECT_EQ(nullptr, service.GetTemplateURLForKeyword(u""));
  // Empty and taken keywords are refused.
  EXPECT_EQ(nullptr,
            service.Add(Engine(u"", "https://c.example/{searchTerms}")));
  EXPECT_EQ(nullptr,
            service.Add(Engine(u"a", "https://d.example/{searchTerms}")));
  service.SetUserSelectedDefaultSearchProvider(a);
  EXPECT_EQ(a, service.GetDefaultSearchProvider());
  service.Remove(a);
  EXPECT_EQ(nullptr, service.GetDefaultSearchProvider());
  service.RemoveObserver(&counter);
}

// After a removal, a new engine must not take an id still held by another:
// pages name engines by id.
TEST(TemplateURLServiceTest, IdsAreNeverReused) {
  TemplateURLService service;
  TemplateURL* a = service.Add(Engine(u"a", "https://a.example/{searchTerms}"));
  TemplateURL* b = service.Add(Engine(u"b", "https://b.example/{searchTerms}"));
  const int64_t b_id = b->id();
  EXPECT_NE(a->id(), b_id);
  service.Remove(a);
  TemplateURL* c = service.Add(Engine(u"c", "https://c.example/{searchTerms}"));
  const int64_t c_id = c->id();
  EXPECT_NE(b_id, c_id);
  service.Remove(c);
  TemplateURL* d = service.Add(Engine(u"d", "https://d.example/{searchTerms}"));
  EXPECT_NE(b_id, d->id());
  EXPECT_NE(c_id, d->id());
}

TEST(TemplateURLServiceTest, ObserversHearTheShutdown) {
  ChangeCounter counter;
  {
    TemplateURLService service;
    service.AddObserver(&counter);
  }
  EXPECT_EQ(1, counter.shutdowns);
}

TEST(TemplateURLRefTest, DisplayUrlShowsThePlaceholder) {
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
  EXPECT_EQ("https://a.example/s/a+%26+b%3D%E7%8C%AB?q=a+%26+b%3D%E7%8C%AB",
            engine->url_ref().ReplaceSearchTerms(
                TemplateURLRef::SearchTermsArgs(u"a & b=猫"),
                service.search_terms_data()));
  auto without = Engine(u"b", "https://b.example/search");
  EXPECT_FALSE(
      without->url_ref().SupportsReplacement(service.search_terms_data()));
  EXPECT_EQ("", without->url_ref().ReplaceSearchTerms(
                    TemplateURLRef::SearchTermsArgs(u"x"),
                    service.search_terms_data()));
  auto broken = Engine(u"c", "not an address {searchTerms}");
  EXPECT_FALSE(
      broken->url_ref().SupportsReplacement(service.search_terms_data()));
}

}  // namespace
