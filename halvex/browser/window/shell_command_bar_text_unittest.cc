/*
 * Checks the command bar's text functions against tables of inputs with known results, and against
 * generated texts for which only properties are checked: valid UTF-8 keys, lengths within the
 * limit, no split surrogate pairs. The collector is tested by equivalence: completing over the
 * hosts it kept must equal completing over the full list. The generator starts from a fixed state,
 * so each run sees the same texts and a failure can be repeated.
 */
#include "halvex/browser/window/shell_command_bar_text.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "gtest/gtest.h"

namespace halvex {
namespace {

// Steps over both halves of a proper pair at once, so a low half that the loop itself reaches has
// no partner. A high half at the very end counts as lone.
bool HasLoneSurrogate(std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= text.size() || text[i + 1] < 0xDC00 ||
          text[i + 1] > 0xDFFF) {
        return true;
      }
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return true;
    }
  }
  return false;
}

// Strict UTF-8: no surrogates, no overlong forms, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    // Unsigned, so that bytes from 0x80 up do not become negative and pass the ASCII test below.
    unsigned char c = s[i];
    size_t n;
    char32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      // `n` is the number of bytes that follow, and `cp` starts with the payload bits of the first
      // byte. For E5 8C 97, `n` is 2 and `cp` goes from 0x5 to 0x14C to 0x5317.
      n = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      n = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      n = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // i + n is the index of the last byte of the sequence, so a sequence cut off at the end fails
    // before the loop reads past it.
    if (i + n >= s.size()) {
      return false;
    }
    for (size_t k = 1; k <= n; ++k) {
      unsigned char d = s[i + k];
      if ((d & 0xC0) != 0x80) {
        return false;
      }
      cp = (cp << 6) | (d & 0x3F);
    }
    // The smallest code point that needs `n` following bytes. C0 80 decodes to 0, below 0x80, and
    // is refused as overlong.
    const char32_t min[] = {0, 0x80, 0x800, 0x10000};
    if (cp < min[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      return false;
    }
    i += n + 1;
  }
  return true;
}

// Texts of random units drawn from a mix of ASCII, whitespace, separators,
// Han characters, full-width forms and surrogate halves.
std::vector<std::u16string> RandomTexts(size_t count) {
  const char16_t alphabet[] = {u'a',   u'B',   u'z',   u'0',   u' ',   u'/',
                               u':',   u'#',   u'!',   u'.',   u'>',   u'@',
                               u'?',   0x3000, 0x00A0, 0x2000, u'北',  u'京',
                               u'行',  u'中',  0xFF21, 0xFF1E, 0x300B, 0x00C0,
                               0x0410, 0xD83D, 0xDE00, 0xD800, 0xDFFF, 0x2026};
  // A fixed start value makes the sequence the same on each run. The arithmetic is unsigned, so it
  // wraps around without undefined behavior.
  uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    // Returns the upper half because the low bits of a generator of this type repeat after short
    // periods.
    return state >> 16;
  };
  std::vector<std::u16string> texts;
  for (size_t i = 0; i < count; ++i) {
    std::u16string text;
    // From 0 to 69 units, so empty texts are possible and many texts exceed the limit of 20 used
    // further down. Surrogate halves are drawn one at a time, so both pairs and lone halves can
    // come out.
    size_t length = next() % 70;
    for (size_t k = 0; k < length; ++k) {
      text.push_back(alphabet[next() % std::size(alphabet)]);
    }
    texts.push_back(std::move(text));
  }
  return texts;
}

TEST(DisplayUrlTest, ShortensLongAddresses) {
  const std::u16string sixty(60, u'a');
  std::u16string shown = DisplayUrl(u"https://www." + sixty, 52);
  // 60 units against a limit of 52: 51 letters and the ellipsis.
  EXPECT_EQ(shown, sixty.substr(0, 51) + u"…");
  EXPECT_EQ(shown.size(), 52u);

  const std::u16string fifty_two(52, u'b');
  EXPECT_EQ(DisplayUrl(u"http://" + fifty_two, 52), fifty_two);
  // The trailing "/" goes before the length is compared.
  EXPECT_EQ(DisplayUrl(fifty_two + u"/", 52), fifty_two);
  EXPECT_EQ(DisplayUrl(sixty, 0), sixty);
  EXPECT_EQ(DisplayUrl(u"https://www.example.com/", 52), u"example.com");
  // Only one of the two slashes is removed.
  EXPECT_EQ(DisplayUrl(u"example.com//", 52), u"example.com/");
  // A limit of 1 has room for the ellipsis alone.
  EXPECT_EQ(DisplayUrl(u"abc", 1), u"…");
  EXPECT_EQ(DisplayUrl(u"", 52), u"");
}

TEST(DisplayUrlTest, NeverCutsASurrogatePair) {
  // A pair at units 50 and 51: cutting at 51 would keep only its high half.
  std::u16string text =
      std::u16string(50, u'a') + u"\U0001F600" + std::u16string(10, u'z');
  // The cut would fall at 51, between the halves, so it moves back to 50 and the result has 51
  // units, one below the limit.
  std::u16string shown = DisplayUrl(text, 52);
  EXPECT_FALSE(HasLoneSurrogate(shown));
  EXPECT_EQ(shown, std::u16string(50, u'a') + u"…");

  // A pair that ends right before the cut stays whole.
  text = std::u16string(49, u'a') + u"\U0001F600" + std::u16string(10, u'z');
  // Here the pair fills units 49 and 50, so a cut at 51 falls behind it and all 52 units are used.
  shown = DisplayUrl(text, 52);
  EXPECT_EQ(shown, std::u16string(49, u'a') + u"\U0001F600…");
  EXPECT_EQ(shown.size(), 52u);

  // Pairs everywhere: every limit gives whole pairs.
  std::u16string emoji;
  for (int i = 0; i < 40; ++i) {
    emoji += u"\U0001F600";
  }
  // The text has 80 units, so each of these limits cuts it. Even limits put the cut inside a pair,
  // odd ones between two pairs: a limit of 2 leaves only the ellipsis, a limit of 3 one pair and
  // the ellipsis.
  for (size_t max = 1; max < 60; ++max) {
    std::u16string cut = DisplayUrl(emoji, max);
    EXPECT_FALSE(HasLoneSurrogate(cut)) << max;
    EXPECT_LE(cut.size(), max);
  }
}

TEST(HostOfTextTest, Hosts) {
  struct Case {
    const char16_t* text;
    const char16_t* host;
  } cases[] = {
      {u"https://user:pw@Example.COM:8443/x?y#z", u"example.com"},
      {u"HTTP://WWW.A.com?q", u"a.com"},
      {u"http://www.a.com/", u"a.com"},
      {u"ftp://example.com", u""},
      {u"halvex://settings", u""},
      {u"mailto:x", u""},
      {u"about:", u""},
      {u"localhost:", u""},
      {u"a:12b", u""},
      {u"example.com:8080/path", u"example.com"},
      {u"Example.com", u"example.com"},
      {u"www.Example.com/x", u"example.com"},
      {u"host?x:y", u"host"},
      {u"word", u"word"},
      {u"https://", u""},
      {u"", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HostOfText(c.text), c.host) << std::u16string(c.text).size();
  }
}

TEST(InlineCompletionTest, Completions) {
  // For "ab" the weight of 3 beats 2 and gives "d.two"; typing one more letter, "abc", leaves only
  // "abc.one".
  const std::vector<CompletionCandidate> two = {{u"abc.one", 2},
                                                {u"abd.two", 3}};
  struct Case {
    const char16_t* typed;
    std::vector<CompletionCandidate> candidates;
    const char16_t* completion;
  } cases[] = {
      {u"ab", two, u"d.two"},
      {u"AB", two, u"d.two"},
      {u"abc", two, u".one"},
      {u"abc.one", two, u""},
      {u"a b", two, u""},
      {u"", two, u""},
      {u"x", two, u""},
      // Equal texts add up.
      {u"ab", {{u"abc.one", 2}, {u"abd.two", 3}, {u"abc.one", 2}}, u"c.one"},
      // Equal weights: the shorter text, then the first in code-unit order.
      {u"ab", {{u"abcd.x", 1}, {u"abc.x", 1}}, u"c.x"},
      {u"ab", {{u"abz.x", 1}, {u"aby.x", 1}}, u"y.x"},
      // A whole typed host anywhere in the list means no completion.
      {u"ab", {{u"abc.one", 2}, {u"ab", 1}}, u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InlineCompletion(c.typed, c.candidates), c.completion)
        << std::u16string(c.typed).size();
  }
  for (const char16_t* typed :
       {u"a/b", u"a:b", u">a", u"a\tb", u"a\nb", u"a\u3000", u"》a", u"＞a"}) {
    // The candidate is the typed text with an "x" behind it, so it would complete if the text were
    // allowed. An empty result can only come from the refused character.
    EXPECT_EQ(InlineCompletion(typed, {{std::u16string(typed) + u"x", 1}}),
              u"");
  }
}

// The collector keeps only the hosts that can matter; completing over them
// must give what completing over every host gives.
TEST(CompletionHostCollectorTest, CompletesAsOverEveryHost) {
  // The ftp and mailto rows have the largest weight, so taking a host from them by mistake could
  // change the winner. For "a" the two "abd.two" rows add up to 4 and win; for "ab" the row with
  // host "ab" is a whole typed host and stops completion.
  const std::vector<std::pair<const char16_t*, double>> addresses = {
      {u"https://www.Abc.one/x", 2},
      {u"http://abd.two", 3},
      {u"abd.two/page", 1},
      {u"ftp://abz.three", 9},
      {u"mailto:ab", 9},
      {u"https://user@AB:80/", 1},
      {u"https://xyz.com", 4},
      {u"", 5},
      {u"AB.C", 0.5},
  };
  for (const char16_t* typed : {u"a", u"A", u"ab", u"abc", u"abd.two", u"ab.c",
                                u"x", u"q", u"", u"a b", u"ab/", u"ab.c.d"}) {
    // The reference list: each host that is not empty, without regard to the typed text.
    std::vector<CompletionCandidate> every;
    CompletionHostCollector collector(typed);
    for (const auto& [address, weight] : addresses) {
      std::u16string host = HostOfText(address);
      if (!host.empty()) {
        every.push_back({host, weight});
      }
      collector.Add(address, weight);
    }
    EXPECT_EQ(InlineCompletion(typed, collector.candidates()),
              InlineCompletion(typed, every))
        << std::u16string(typed).size();
    for (const CompletionCandidate& kept : collector.candidates()) {
      // Taking the host of a kept host must change nothing, which shows that the collector stores
      // bare, lower-case hosts.
      EXPECT_EQ(kept.text, HostOfText(kept.text));
    }
  }
  // "ab" is a whole host in the list: no completion.
  CompletionHostCollector whole(u"ab");
  whole.Add(u"https://abc.one", 2);
  whole.Add(u"https://AB/", 1);
  EXPECT_EQ(InlineCompletion(u"ab", whole.candidates()), u"");
}

TEST(CompletionHostCollectorTest, RandomTextsCompleteAsOverEveryHost) {
  std::vector<std::u16string> texts = RandomTexts(400);
  // Takes every 20th text as the typed one, so 20 typed texts each meet all 400 addresses.
  for (size_t i = 0; i < texts.size(); i += 20) {
    const std::u16string& typed = texts[i];
    std::vector<CompletionCandidate> every;
    CompletionHostCollector collector(typed);
    for (size_t j = 0; j < texts.size(); ++j) {
      // Every third address begins with the typed text. Random texts alone would seldom share a
      // prefix, and the collector would have little to keep.
      std::u16string address = j % 3 == 0 ? typed + texts[j] : texts[j];
      std::u16string host = HostOfText(address);
      if (!host.empty()) {
        // Weights from 0 to 4 repeat often, so ties and candidates of no weight are possible as
        // well.
        every.push_back({host, static_cast<double>(j % 5)});
      }
      collector.Add(address, static_cast<double>(j % 5));
    }
    EXPECT_EQ(InlineCompletion(typed, collector.candidates()),
              InlineCompletion(typed, every));
  }
}

// Hosts counted once for many addresses of one weight complete as the
// addresses added one by one, beside hosts added as addresses.
TEST(CompletionHostCollectorTest, CountedHostsCompleteAsTheirAddresses) {
  const std::vector<std::u16string> texts = RandomTexts(200);
  std::vector<std::u16string> addresses = {
      u"https://www.Abc.one/x", u"http://abd.two",    u"abd.two/page",
      u"ftp://abz.three",       u"https://ABC.one/y", u"",
      u"https://abd.two/other"};
  // Hosts of uneven counts, behind paths of any text.
  for (size_t j = 0; j < texts.size(); ++j) {
    // j % 4 capped at 2 gives 0, 1, 2, 2 in turn, so of the 200 addresses 50 go to "ab0.example",
    // 50 to "ab1.example" and 100 to "ab2.example". The random text stands behind the slash and
    // cannot change the host.
    addresses.push_back(u"https://ab" +
                        base::NumberToString16(std::min<size_t>(j % 4, 2)) +
                        u".example/" + texts[j]);
  }
  // The views point into the strings of `addresses`, which must not change from here on.
  const std::vector<std::u16string_view> views(addresses.begin(),
                                               addresses.end());
  const std::vector<CompletionCandidate> hosts = CountHosts(views);
  for (const char16_t* typed :
       {u"a", u"ab", u"AB", u"abd", u"ab3", u"abx", u"x", u"", u"ab c"}) {
    SCOPED_TRACE(base::UTF16ToUTF8(typed));
    CompletionHostCollector one_by_one(typed);
    CompletionHostCollector counted(typed);
    for (CompletionHostCollector* collector : {&one_by_one, &counted}) {
      // Both collectors get this host as an address, so counted hosts are also tested next to one
      // added the other way.
      collector->Add(u"https://abx.tab/", 30);
    }
    for (std::u16string_view address : views) {
      one_by_one.Add(address, 2);
    }
    counted.AddCountedHosts(hosts, 2);
    EXPECT_EQ(InlineCompletion(typed, one_by_one.candidates()),
              InlineCompletion(typed, counted.candidates()));
    // The counted collector holds a host once instead of once for each address, so it can be
    // smaller but not larger.
    EXPECT_LE(counted.candidates().size(), one_by_one.candidates().size());
  }
  // "ab" + the host of the most addresses.
  CompletionHostCollector counted(u"ab");
  counted.AddCountedHosts(hosts, 2);
  // "ab2.example" has 100 addresses of weight 2, which makes 200 against 100 for each of its two
  // neighbors.
  EXPECT_EQ(u"2.example", InlineCompletion(u"ab", counted.candidates()));
}

TEST(TypedTextTrackerTest, StopsAfterShortening) {
  struct Step {
    const char16_t* text;
    bool composing;
    bool allowed;
  };
  // In the first sequence, deleting to "gi" turns completion off, typing on to "gith" keeps it
  // off, and emptying the box clears the flag although the empty text itself is refused. In the
  // second, composing refuses only its own step. In the third, the same text again counts as a
  // shortening; in the fourth, a different text does not.
  const std::vector<std::vector<Step>> sequences = {
      {{u"g", false, true},
       {u"gi", false, true},
       {u"git", false, true},
       {u"gi", false, false},
       {u"gith", false, false},
       {u"", false, false},
       {u"g", false, true}},
      {{u"n", true, false}, {u"ni", false, true}, {u"nih", true, false}},
      {{u"ab", false, true}, {u"ab", false, false}},
      {{u"ab", false, true}, {u"xy", false, true}},
  };
  for (size_t s = 0; s < sequences.size(); ++s) {
    // A new tracker for each sequence, since the steps within one depend on those before.
    TypedTextTracker tracker;
    for (size_t i = 0; i < sequences[s].size(); ++i) {
      const Step& step = sequences[s][i];
      EXPECT_EQ(tracker.Update(step.text, step.composing), step.allowed)
          << "sequence " << s << " step " << i;
      // The text is recorded also for steps whose answer is false.
      EXPECT_EQ(tracker.text, step.text);
    }
  }
}

TEST(TypedTextTrackerTest, ResetAllowsCompletionAgain) {
  TypedTextTracker tracker;
  EXPECT_TRUE(tracker.Update(u"ab", false));
  EXPECT_FALSE(tracker.Update(u"a", false));
  EXPECT_TRUE(tracker.shortened);
  tracker.Reset();
  EXPECT_TRUE(tracker.text.empty());
  EXPECT_FALSE(tracker.shortened);
  // Passes only because Reset clears the text too: with "a" still recorded, the same "a" would
  // count as a shortening again.
  EXPECT_TRUE(tracker.Update(u"a", false));
}

TEST(QueryKeyTest, NormalizedKeys) {
  // The expected keys are UTF-8 bytes. The rows show full-width letters folded to ASCII, U+3000
  // separating tokens as a space does, and accented letters lowered but keeping their accents.
  struct Case {
    const char16_t* text;
    const char* key;
  } cases[] = {
      {u"  Hello   WORLD ", "hello world"},
      {u"ＧＩＴ", "git"},
      {u"北京\u3000大学", "\xE5\x8C\x97\xE4\xBA\xAC \xE5\xA4\xA7\xE5\xAD\xA6"},
      {u"Ünï", "\xC3\xBC\x6E\xC3\xAF"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},
      {u"", ""},
      {u" \t ", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NormalizedQueryKey(c.text), c.key);
  }
  EXPECT_EQ(NormalizeJoined(u" A  b "), U"a b");
}

TEST(QueryKeyTest, LoneSurrogatesBecomeReplacementCharacters) {
  const char16_t high[] = {u'a', 0xD800, u'b', 0};
  const char16_t low[] = {0xDC00, 0};
  // Low half before high half: they do not form a pair, so each becomes its own U+FFFD.
  const char16_t reversed[] = {0xDE00, 0xD83D, 0};
  // The expected text is split before "b" because "b" is a hex digit and would otherwise be read
  // as part of the escape \xBD.
  EXPECT_EQ(NormalizedQueryKey(high),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(NormalizedQueryKey(low), "\xEF\xBF\xBD");
  EXPECT_EQ(NormalizedQueryKey(reversed), "\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(UrlKeyUtf8(high),
            "a\xEF\xBF\xBD"
            "b");
}

TEST(QueryKeyTest, ArbitraryTextGivesValidKeys) {
  for (const std::u16string& text : RandomTexts(3000)) {
    EXPECT_TRUE(IsValidUtf8(NormalizedQueryKey(text)));
    EXPECT_TRUE(IsValidUtf8(UrlKeyUtf8(text)));
    std::u16string shown = DisplayUrl(text, 20);
    EXPECT_LE(shown.size(), 20u);
    // A lone half in the input may be shown as it is, so only inputs without one are held to this.
    if (!HasLoneSurrogate(text)) {
      EXPECT_FALSE(HasLoneSurrogate(shown));
    }
    std::u16string host = HostOfText(text);
    EXPECT_LE(host.size(), text.size());
    // The result is not looked at: the call only has to get through any text, including candidates
    // that are not hosts.
    InlineCompletion(text, {{host + u"x", 1}, {text + u"y", 2}});
  }
}

TEST(QueryKeyTest, UrlAndCommandKeys) {
  EXPECT_EQ(UrlKeyUtf8(u"https://www.Example.com/"), "example.com");
  // The fragment is dropped from the key, while the path stays, with its Han character as three
  // bytes.
  EXPECT_EQ(UrlKeyUtf8(u"a.com/北#x"), "a.com/\xE5\x8C\x97");
  EXPECT_EQ(CommandChoiceKey(""), "");
  EXPECT_EQ(CommandChoiceKey("tab.new"), ">tab.new");
}

TEST(MatchesAnyNameTest, FirstNameAtAnyLengthLaterNamesFromTwo) {
  // "x" matches as a first name of one letter, while "w" is a later name and too short. The double
  // space in "google  search" disappears in folding, and an empty text does not match even an
  // empty first name.
  struct Case {
    const char16_t* text;
    std::vector<std::u16string> names;
    bool matches;
  } cases[] = {
      {u"x", {u"x", u"xyz"}, true},
      {u"xyz", {u"x", u"xyz"}, true},
      {u" X ", {u"x", u"xyz"}, true},
      {u"xy", {u"x", u"xyz"}, false},
      {u"w", {u"web", u"w"}, false},
      {u"web", {u"web", u"w"}, true},
      {u"google  search", {u"g", u"Google Search"}, true},
      {u"", {u"", u"x"}, false},
      {u"  ", {u"x"}, false},
      {u"x", {}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesAnyName(c.text, c.names), c.matches)
        << std::u16string(c.text).size();
  }
}

TEST(UsageMemoryTest, ShouldRememberQuery) {
  EXPECT_TRUE(ShouldRememberQuery(u"git", false, false));
  EXPECT_FALSE(ShouldRememberQuery(u"git", true, false));
  EXPECT_FALSE(ShouldRememberQuery(u"git", false, true));
  EXPECT_FALSE(ShouldRememberQuery(u" >tab", false, false));
  // The full-width sign marks a command query just as ">" does.
  EXPECT_FALSE(ShouldRememberQuery(u"＞tab", false, false));
  // Whitespace alone, including U+3000, leaves an empty key.
  EXPECT_FALSE(ShouldRememberQuery(u" \u3000 ", false, false));
  EXPECT_FALSE(ShouldRememberQuery(u"", false, false));
}

TEST(UsageMemoryTest, IndexToPromote) {
  const std::vector<std::string> keys = {"a", "b", "c", "b"};
  // "b" stands at 1 and at 3; the first place is the one reported.
  EXPECT_EQ(IndexToPromote(keys, "b"), 1);
  EXPECT_EQ(IndexToPromote(keys, "c"), 2);
  EXPECT_EQ(IndexToPromote(keys, "a"), -1);
  // Keys are compared exactly, without folding case.
  EXPECT_EQ(IndexToPromote(keys, "B"), -1);
  EXPECT_EQ(IndexToPromote(keys, "d"), -1);
  EXPECT_EQ(IndexToPromote(keys, ""), -1);
  EXPECT_EQ(IndexToPromote({"", "x"}, ""), -1);
  EXPECT_EQ(IndexToPromote({}, "a"), -1);
}

TEST(UsageMemoryTest, OldestTexts) {
  std::vector<std::pair<std::string, double>> entries;
  // 7919 leaves 2 when divided by 203, so entry i gets the time 2i modulo 203. As 203 is odd, no
  // time repeats: "t0" has 0, "t102" has 1 and "t1" has 2.
  for (int i = 0; i < 203; ++i) {
    // A permutation of the times 0..202.
    entries.push_back({"t" + std::to_string(i), (i * 7919) % 203 * 1.0});
  }
  // Found by searching for each time in turn, without sorting, so the check does not depend on the
  // method it tests.
  std::vector<std::string> expected;
  for (int t = 0; t < 3; ++t) {
    for (const auto& [text, time] : entries) {
      if (time == t) {
        expected.push_back(text);
      }
    }
  }
  // Keeping 200 of 203 drops the entries of times 0, 1 and 2, in that order: "t0", "t102", "t1".
  EXPECT_EQ(OldestTexts(entries, 200), expected);
  EXPECT_TRUE(OldestTexts(entries, 203).empty());
  // Keeping more than there are must give nothing; an unsigned difference taken without a check
  // would be huge here.
  EXPECT_TRUE(OldestTexts(entries, 500).empty());
  EXPECT_EQ(OldestTexts(entries, 0).size(), 203u);

  // Equal times keep list order; a time that is not a number goes first.
  EXPECT_EQ(OldestTexts({{"a", 5}, {"b", 1}, {"c", 1}, {"d", 9}}, 2),
            (std::vector<std::string>{"b", "c"}));
  // Keeping 1 of 3 drops two: "b" first, as its time counts as lowest, then "c" with 1, while "a"
  // with 5 is the newest and stays.
  EXPECT_EQ(
      OldestTexts(
          {{"a", 5}, {"b", std::numeric_limits<double>::quiet_NaN()}, {"c", 1}},
          1),
      (std::vector<std::string>{"b", "c"}));
}

}  // namespace
}  // namespace halvex
