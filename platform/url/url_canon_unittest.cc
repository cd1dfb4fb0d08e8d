/*
 * Holds Canonicalize, which tries a shortcut for text that is already canonical, to the results of
 * CanonicalizeFully. Both tests send their inputs through ExpectShortcutAgrees, which runs the
 * full way, the combined way and the bare shortcut on one text and compares text, validity and
 * components. The first test pins by hand which texts the shortcut takes; the second runs fuzz
 * seeds, random addresses and mutants of both, and counts how many were taken. One random
 * generator is passed by reference through RandomAddress and Mutate, so adding or removing a draw
 * changes the inputs that follow. The seeds are found through HALVEX_TEST_DATA_DIR, without which
 * the second test fails.
 */
#include "url/url_canon.h"

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "gtest/gtest.h"

namespace url {
namespace {

// The checks are non-fatal, so a mismatch in one component does not hide mismatches in the later
// ones.
void ExpectSameComponents(const Parsed& expected, const Parsed& actual) {
  EXPECT_EQ(expected.scheme, actual.scheme);
  EXPECT_EQ(expected.username, actual.username);
  EXPECT_EQ(expected.password, actual.password);
  EXPECT_EQ(expected.host, actual.host);
  EXPECT_EQ(expected.port, actual.port);
  EXPECT_EQ(expected.path, actual.path);
  EXPECT_EQ(expected.query, actual.query);
  EXPECT_EQ(expected.ref, actual.ref);
}

// Canonicalize (with its shortcut) must give exactly what the full
// canonicalisation gives, and the shortcut may only accept text that the
// full canonicalisation returns unchanged and valid. Returns whether the
// shortcut accepted |input|.
bool ExpectShortcutAgrees(std::string_view input) {
  // Adds the input to each failure reported while this function runs, including those from
  // ExpectSameComponents, whose own messages do not show the text.
  SCOPED_TRACE(testing::Message() << "input: \"" << input << "\"");
  std::string full_spec;
  Parsed full_parsed;
  const bool full_valid = CanonicalizeFully(input, &full_spec, &full_parsed);

  // Canonicalize has to replace what the output string held. If it appended, or left the string
  // alone on some path, this text would show up in the comparison with full_spec.
  std::string spec = "text left from before";
  Parsed parsed;
  const bool valid = Canonicalize(input, &spec, &parsed);
  EXPECT_EQ(full_valid, valid);
  EXPECT_EQ(full_spec, spec);
  ExpectSameComponents(full_parsed, parsed);

  Parsed shortcut_parsed;
  // A marker value, so that the refusal branch below can tell whether ParseCanonicalSpec wrote to
  // its output before giving up.
  shortcut_parsed.scheme = Component(7, 7);
  const Parsed untouched = shortcut_parsed;
  const bool accepted = ParseCanonicalSpec(input, &shortcut_parsed);
  // Acceptance means the input can stand as the spec without being rewritten, so it must be valid,
  // equal to the full result byte for byte, and split into the same components. A refusal must
  // leave the caller's Parsed as it was.
  if (accepted) {
    EXPECT_TRUE(full_valid);
    EXPECT_EQ(input, full_spec);
    ExpectSameComponents(full_parsed, shortcut_parsed);
  } else {
    ExpectSameComponents(untouched, shortcut_parsed);
  }
  return accepted;
}

// The input is read up to its terminating NUL, so a case cannot contain a NUL byte.
struct ShortcutCase {
  const char* input;
  bool accepted;
};

TEST(UrlCanonShortcutTest, AcceptsOnlyTextThatIsAlreadyCanonical) {
  const ShortcutCase kCases[] = {
      // Plain canonical addresses.
      {"http://example.com/", true},
      {"https://news.example/a/b.html?x=1&y=%20#top", true},
      {"https://a.b-c_d.example/", true},
      {"http://xn--bcher-kva.example/", true},
      {"http://a.com/a//b/", true},
      {"http://a.com/?", true},
      {"http://a.com/#", true},
      {"http://a.com/?#", true},
      {"http://a.com/?a?b#c#d", true},
      {"http://a.com/p?q=\\x#y\\z", true},
      {"http://a.com/.../..a/.b/a.", true},
      {"http://a.com/%20%2F%3f%25", true},
      {"http://a.com/!$&()*+,;=:@[]^|", true},
      {"http://a.com/?{}|`", true},
      {"http://a.com/#{}|#?'", true},
      {"http://a..com/", true},
      {"http://a.com./", true},
      {"http://localhost/", true},
      {"http://a.com:8080/", true},
      {"https://a.com:80/", true},
      {"http://a.com:443/", true},
      {"http://a.com:0/", true},
      {"http://a.com:65535/", true},
      // Case, escapes and IDNA in the host.
      {"HTTP://example.com/", false},
      {"Https://example.com/", false},
      {"http://Example.com/", false},
      {"http://ex%61mple.com/", false},
      {"http://b\xC3\xBC"
       "cher.example/",
       false},
      {"http://xn--BCHER-kva.example/", false},
      // IP addresses and hosts that may read as numbers.
      {"http://1.2.3.4/", false},
      {"http://0x7f.1/", false},
      {"http://a.0x10/", false},
      {"http://a.1/", false},
      {"http://a.1./", false},
      {"http://1a/", false},
      {"http://[::1]/", false},
      {"http://[0:0::1]/", false},
      {"http://./", false},
      {"http://a.com../", false},
      // Ports.
      {"http://a.com:80/", false},
      {"https://a.com:443/", false},
      {"http://a.com:0080/", false},
      {"http://a.com:00/", false},
      {"http://a.com:/", false},
      {"http://a.com:65536/", false},
      {"http://a.com:123456/", false},
      {"http://a.com:8x/", false},
      // User information.
      {"http://u@a.com/", false},
      {"http://u:p@a.com/", false},
      {"http://:@a.com/", false},
      // Escapes in the path.
      {"http://a.com/%7e", false},
      {"http://a.com/%41", false},
      {"http://a.com/%2e/", false},
      {"http://a.com/%2E%2e/b", false},
      {"http://a.com/%", false},
      {"http://a.com/%4", false},
      {"http://a.com/%zz", false},
      // Dot segments.
      {"http://a.com/./b", false},
      {"http://a.com/a/..", false},
      {"http://a.com/a/../b", false},
      {"http://a.com/.", false},
      {"http://a.com/..?q", false},
      {"http://a.com/..#f", false},
      // Backslashes, spaces, tabs and line breaks.
      {"http://a.com\\b", false},
      {"http:\\\\a.com/", false},
      {"http://a.com/a\\b", false},
      {"http://a.com/a\tb", false},
      {"http://a.com/a\nb", false},
      {"http://a.com/a\rb", false},
      {" http://a.com/", false},
      {"http://a.com/ ", false},
      {"http://a.com/a b", false},
      {"http://a.com/?a b", false},
      {"http://a.com/#a b", false},
      {"http://a.com/\x7F", false},
      // Characters that are escaped.
      {"http://a.com/\"", false},
      {"http://a.com/<>", false},
      {"http://a.com/`", false},
      {"http://a.com/{}", false},
      {"http://a.com/?'", false},
      {"http://a.com/?\"", false},
      {"http://a.com/#`", false},
      {"http://a.com/#<", false},
      {"http://a.com/\xC3\xA9", false},
      {"http://a.com/?\xC3\xA9", false},
      {"http://a.com/#\xFF", false},
      // Empty and missing components.
      {"", false},
      {"http:", false},
      {"http://", false},
      {"http:///", false},
      {"http:///a.com/", false},
      {"http:a.com/", false},
      {"http:/a.com/", false},
      {"http://a.com", false},
      {"http://a.com?x", false},
      {"http://a.com#x", false},
      // Other schemes go the full way.
      {"file:///tmp/x", false},
      {"file://host/share", false},
      {"mailto:someone@example.com", false},
      {"about:blank", false},
      {"javascript:alert(1)", false},
      {"chrome://settings/", false},
      {"ws://a.com/", false},
      {"ftp://a.com/", false},
      {"httpx://a.com/", false},
      {"data:text/plain,hi", false},
  };
  for (const ShortcutCase& c : kCases) {
    // The input is streamed again because the trace set inside ExpectShortcutAgrees has ended by
    // the time this comparison is made.
    EXPECT_EQ(c.accepted, ExpectShortcutAgrees(c.input)) << c.input;
  }
}

// Lines and quoted strings of every fuzz seed: the URL seeds and the
// addresses inside the library, session and sync seeds.
std::vector<std::string> SeedTexts() {
  std::vector<std::string> texts;
  const char* root = std::getenv("HALVEX_TEST_DATA_DIR");
  if (!root) {
    // Records a failure but does not end the test; the caller gets an empty list and carries on
    // with its random addresses.
    ADD_FAILURE() << "HALVEX_TEST_DATA_DIR is not set";
    return texts;
  }
  for (const auto& entry : std::filesystem::recursive_directory_iterator(
           std::filesystem::path(root) / "fuzz/corpus")) {
    if (!entry.is_regular_file()) {
      continue;
    }
    // Binary mode keeps carriage returns and other bytes as they are stored, so lines of a CRLF
    // file keep their "\r".
    std::ifstream file(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    const std::string content = bytes.str();
    // The whole file is a text too, which brings in line breaks that the line by line split below
    // removes.
    texts.push_back(content);
    std::istringstream lines(content);
    for (std::string line; std::getline(lines, line);) {
      texts.push_back(line);
      // Takes quotes in pairs: the line "a":"b" yields a and b but not the colon, since the search
      // resumes after the closing quote. Backslash escapes are not interpreted, and an unpaired
      // quote ends the search in that line.
      size_t open = line.find('"');
      while (open != std::string::npos) {
        const size_t close = line.find('"', open + 1);
        if (close == std::string::npos) {
          break;
        }
        texts.push_back(line.substr(open + 1, close - open - 1));
        open = line.find('"', close + 1);
      }
    }
  }
  return texts;
}

// Random addresses assembled from pieces that are canonical, nearly
// canonical or plainly not.
std::string RandomAddress(std::mt19937& random) {
  // Repeated entries weight the draw: four of these eleven are canonical http or https prefixes,
  // and three of the ten ports are empty. Without such weighting fewer addresses would reach the
  // shortcut's accepting path.
  static const char* const kSchemes[] = {
      "http://", "https://", "https://", "http://", "HTTP://",  "hTtps://",
      "ws://",   "file://",  "mailto:",  "http:/",  "http:\\\\"};
  // The host with \xC3\xBC is split into two literals because a hex escape takes in every hex
  // digit after it, and the "c" that follows is one.
  static const char* const kHosts[] = {"example.com",
                                       "a.b-c_d.example",
                                       "xn--bcher-kva.example",
                                       "Example.com",
                                       "1.2.3.4",
                                       "0x7f.1",
                                       "[::1]",
                                       "a.com.",
                                       "a..com",
                                       "",
                                       "u:p@a.com",
                                       "a%2Ecom",
                                       "b\xC3\xBC"
                                       "cher.example",
                                       "a.1",
                                       "localhost"};
  static const char* const kPorts[] = {"",      "",   "",  ":80",   ":443",
                                       ":8080", ":0", ":", ":0080", ":65536"};
  static const char* const kSegments[] = {
      "a",     "index.html", "",      ".",    "..",       "%2e",  "%20",
      "%41",   "%7E",        "a b",   "a\tb", "\xC3\xA9", "x\\y", "%",
      "~user", "{}",         "q;p=1", "..a",  "%2F"};
  static const char* const kQueries[] = {"",      "?",     "?a=1&b=2", "?a b",
                                         "?'",    "?\\x",  "?%zz",     "?a?b",
                                         "?\xFF", "?a=%20"};
  static const char* const kRefs[] = {"",   "#",  "#top", "#a#b",
                                      "#`", "#<", "#a b", "#%"};
  auto pick = [&random](const auto& list) {
    // The list arrives as a reference to an array, which is what lets std::size see its length.
    return std::string(list[random() % std::size(list)]);
  };
  std::string address = pick(kSchemes) + pick(kHosts) + pick(kPorts);
  // Gives 0 to 3 segments. With none, half of the addresses get a bare "/" and the rest have no
  // path at all. An empty segment makes a double or trailing slash: "a", "", "b" becomes "/a//b".
  const int segments = static_cast<int>(random() % 4);
  if (segments == 0 && random() % 2) {
    address += "/";
  }
  for (int i = 0; i < segments; ++i) {
    address += "/" + pick(kSegments);
  }
  return address + pick(kQueries) + pick(kRefs);
}

// One random change: a character replaced, inserted or removed.
std::string Mutate(std::string text, std::mt19937& random) {
  // The last two characters are the bytes of one UTF-8 sequence but are drawn singly, so a mutant
  // may hold broken UTF-8.
  static constexpr std::string_view kChars =
      "aZ09.-_~%/\\:@?#[]!$'\"<>`{}| \t\n\r\x7F\xC3\xA9";
  const char c = kChars[random() % kChars.size()];
  // The check avoids a modulo by zero. In a non-empty text the position is that of an existing
  // character, so an insertion goes before it; an empty text can only change by insertion at 0.
  const size_t at = text.empty() ? 0 : random() % text.size();
  switch (random() % 3) {
    case 0:
      if (!text.empty()) {
        // The drawn character may equal the old one, so a mutant can be the same as its source.
        text[at] = c;
      }
      break;
    case 1:
      text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), c);
      break;
    default:
      if (!text.empty()) {
        text.erase(at, 1);
      }
      break;
  }
  return text;
}

TEST(UrlCanonShortcutTest, AgreesWithFullCanonicalizationOverSeedsAndMutants) {
  // The fixed seed makes failures repeatable: the random addresses are drawn before any mutant, so
  // they do not depend on the seed files. The mutants do, through the number, order and length of
  // the texts.
  std::mt19937 random(20261219);
  std::vector<std::string> texts = SeedTexts();
  for (int i = 0; i < 5000; ++i) {
    texts.push_back(RandomAddress(random));
  }
  int accepted = 0;
  int accepted_mutants = 0;
  for (const std::string& text : texts) {
    // The text, its canonical form (which the shortcut should mostly
    // accept) and mutants of both.
    std::string canonical;
    Parsed parsed;
    // The returned validity is not used; whatever text the call leaves in canonical serves as a
    // base, even for an invalid address.
    CanonicalizeFully(text, &canonical, &parsed);
    for (const std::string& base : {text, canonical}) {
      accepted += ExpectShortcutAgrees(base);
      std::string mutant = base;
      for (int m = 0; m < 6; ++m) {
        // Mutants 0 and 3 start again from the base and the others build on the one before, so the
        // six carry 1, 2, 3, 1, 2 and 3 changes. This covers near misses as well as texts further
        // away.
        mutant = Mutate(m % 3 == 0 ? base : mutant, random);
        accepted_mutants += ExpectShortcutAgrees(mutant);
      }
    }
    // Stops at the first text with a failure instead of repeating it for thousands of others. A
    // failure recorded by SeedTexts counts as well, so without the data directory the loop ends
    // after one text.
    if (HasFailure()) {
      return;
    }
  }
  // The comparison means something only if the shortcut was taken.
  EXPECT_GT(accepted, 1000);
  // The random addresses alone give 10000 bases and 60000 mutants, so this floor asks for only a
  // small share of them.
  EXPECT_GT(accepted_mutants, 1000);
}

}  // namespace
}  // namespace url
