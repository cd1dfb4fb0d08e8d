/*
 * Exercises CommandLine by parsing argument lists, reading switch values and building a command
 * line piece by piece, then turns to the one command line the process shares. The parsing, value
 * and building tests work on local objects and touch nothing global. The later tests change or
 * drop the shared command line, so they put it back through test::ScopedCommandLine or a saved
 * copy, or do their damage in a death test's child process. Without that, tests running afterwards
 * in the same process would see the changes.
 */
#include "base/command_line.h"

#include <map>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/test/scoped_command_line.h"
#include "gtest/gtest.h"

namespace base {
namespace {

using Strings = std::vector<std::string>;
using Switches = std::map<std::string, std::string>;

TEST(CommandLineTest, Parsing) {
  // The program is "halvex" in all cases, so a case lists just the switches and plain arguments
  // expected from its argv.
  struct Case {
    Strings argv;
    Switches switches;
    Strings args;
  } cases[] = {
      {{"halvex"}, {}, {}},
      {{"halvex", "--user-data-dir=/tmp/u", "--halvex-sync-settle-seconds=0"},
       {{"user-data-dir", "/tmp/u"}, {"halvex-sync-settle-seconds", "0"}},
       {}},
      // Single-dash switches, values holding "=" and spaces, empty values.
      {{"halvex", "-v=1", "--a=b=c", "--spaced=x y", "--empty=", "--flag"},
       {{"v", "1"},
        {"a", "b=c"},
        {"spaced", "x y"},
        {"empty", ""},
        {"flag", ""}},
       {}},
      // Switches and plain arguments interleave.
      {{"halvex", "https://a.example/", "--flag", "file.html"},
       {{"flag", ""}},
       {"https://a.example/", "file.html"}},
      // "--" ends the switches; it is not an argument itself.
      {{"halvex", "--a", "--", "--b", "-c", "--"},
       {{"a", ""}},
       {"--b", "-c", "--"}},
      // The later value wins.
      {{"halvex", "--disable-features=A", "--disable-features=B"},
       {{"disable-features", "B"}},
       {}},
      // Case is kept.
      {{"halvex", "--Mixed=Case"}, {{"Mixed", "Case"}}, {}},
      // Not switches: a lone dash and nameless ones.
      {{"halvex", "-", "--=x", "-=y"}, {}, {"-", "--=x", "-=y"}},
  };
  for (const Case& c : cases) {
    const CommandLine command_line(c.argv);
    EXPECT_EQ(command_line.GetProgram().value(), "halvex");
    const CommandLine::SwitchMap& switches = command_line.GetSwitches();
    // SwitchMap compares with std::less<> and so is a different type from Switches; copying the
    // range makes the two comparable. The last argument is printed to show which case failed.
    EXPECT_EQ(Switches(switches.begin(), switches.end()), c.switches)
        << c.argv.back();
    EXPECT_EQ(command_line.GetArgs(), c.args);

    // argv() parses back to the same command line.
    const CommandLine reparsed(command_line.argv());
    EXPECT_EQ(reparsed.GetSwitches(), command_line.GetSwitches());
    EXPECT_EQ(reparsed.GetArgs(), command_line.GetArgs());
  }
}

TEST(CommandLineTest, SwitchValues) {
  // The array has no null at its end, so the count of 4 passed below has to match it. The bytes
  // \xc3\xa9 lie outside ASCII.
  const char* argv[] = {"halvex", "--mixed=caf\xc3\xa9",
                        "--user-data-dir=/tmp/a b", "--flag"};
  const CommandLine command_line(4, argv);
  EXPECT_TRUE(command_line.HasSwitch("flag"));
  // Lookup accepts the name with its prefix too.
  EXPECT_TRUE(command_line.HasSwitch("--flag"));
  EXPECT_FALSE(command_line.HasSwitch("Flag"));
  // A name must match whole; the start of one is not enough.
  EXPECT_FALSE(command_line.HasSwitch("fla"));
  // A switch without a value and a missing switch both read as "", so HasSwitch() is what tells
  // them apart.
  EXPECT_EQ(command_line.GetSwitchValueASCII("flag"), "");
  EXPECT_EQ(command_line.GetSwitchValueASCII("missing"), "");
  // Not ASCII: the ASCII form refuses it, the native form has it.
  EXPECT_EQ(command_line.GetSwitchValueASCII("mixed"), "");
  EXPECT_EQ(command_line.GetSwitchValueNative("mixed"), "caf\xc3\xa9");
  EXPECT_EQ(command_line.GetSwitchValuePath("user-data-dir"),
            FilePath("/tmp/a b"));
  // The space inside "/tmp/a b" is not quoted, so this string cannot be split back into the same
  // arguments; argv() is the form to parse.
  EXPECT_EQ(command_line.GetCommandLineString(),
            "halvex --mixed=caf\xc3\xa9 --user-data-dir=/tmp/a b --flag");
}

TEST(CommandLineTest, Building) {
  CommandLine command_line(CommandLine::NO_PROGRAM);
  // Without a program argv() still has an empty first element, which keeps the program's place at
  // index 0.
  EXPECT_EQ(command_line.argv(), Strings{""});
  EXPECT_TRUE(command_line.GetProgram().empty());
  command_line.SetProgram(FilePath("/opt/halvex/halvex"));
  // Added before the switches, yet expected after them: argv() goes by kind first and by order of
  // adding second.
  command_line.AppendArg("https://a.example/");
  command_line.AppendSwitch("flag");
  // The prefix is taken off before the name is stored, as the lookup of "enable-features" below
  // shows.
  command_line.AppendSwitchASCII("--enable-features", "A,B");
  command_line.AppendSwitchPath("user-data-dir", FilePath("/tmp/u"));
  // An empty value gives a plain "--flag", not "--flag=", and the repeat is kept in argv().
  command_line.AppendSwitchASCII("flag", "");
  // This argument looks like a switch and so brings the "--" into argv(); without it, parsing
  // again would turn the argument into a switch.
  command_line.AppendArgPath(FilePath("-dash-file"));
  EXPECT_EQ(command_line.argv(),
            (Strings{"/opt/halvex/halvex", "--flag", "--enable-features=A,B",
                     "--user-data-dir=/tmp/u", "--flag", "--",
                     "https://a.example/", "-dash-file"}));
  EXPECT_EQ(command_line.GetSwitchValueASCII("enable-features"), "A,B");

  // Both occurrences go. Removing a name that was never added does nothing.
  command_line.RemoveSwitch("flag");
  command_line.RemoveSwitch("never-there");
  EXPECT_FALSE(command_line.HasSwitch("flag"));
  EXPECT_EQ(command_line.GetCommandLineString(),
            "/opt/halvex/halvex --enable-features=A,B --user-data-dir=/tmp/u "
            "-- https://a.example/ -dash-file");
  EXPECT_EQ(command_line.GetArgs(),
            (Strings{"https://a.example/", "-dash-file"}));
}

TEST(CommandLineTest, CurrentProcessAndScopedChanges) {
  // The test launcher set it up from main()'s arguments.
  ASSERT_TRUE(CommandLine::InitializedForCurrentProcess());
  const char* argv[] = {"other"};
  EXPECT_FALSE(CommandLine::Init(1, argv));
  // A copy, not a reference, since a reference would follow the changes made below and the final
  // comparison would prove nothing.
  const CommandLine::StringVector before =
      CommandLine::ForCurrentProcess()->argv();
  {
    test::ScopedCommandLine scoped;
    // The change is made through the scoped object's pointer and read back through
    // ForCurrentProcess(), which shows that both reach the same command line.
    scoped.GetProcessCommandLine()->AppendSwitchASCII(
        "halvex-translate-backend", "echo");
    EXPECT_EQ(CommandLine::ForCurrentProcess()->GetSwitchValueASCII(
                  "halvex-translate-backend"),
              "echo");
  }
  EXPECT_EQ(CommandLine::ForCurrentProcess()->argv(), before);
  EXPECT_FALSE(
      CommandLine::ForCurrentProcess()->HasSwitch("halvex-translate-backend"));
}

TEST(CommandLineTest, ScopedCommandLineWithoutAProcessCommandLine) {
  // Copied by value before Reset() drops the object it came from.
  const CommandLine saved = *CommandLine::ForCurrentProcess();
  CommandLine::Reset();
  EXPECT_FALSE(CommandLine::InitializedForCurrentProcess());
  {
    test::ScopedCommandLine scoped;
    EXPECT_TRUE(CommandLine::InitializedForCurrentProcess());
    scoped.GetProcessCommandLine()->AppendSwitch("flag");
  }
  // Having found no command line at its start, the scoped object leaves none behind, not even an
  // empty one.
  EXPECT_FALSE(CommandLine::InitializedForCurrentProcess());
  // ForCurrentProcess() needs Init() first, so an empty command line is set up here just to have
  // the saved one assigned over it.
  ASSERT_TRUE(CommandLine::Init(0, nullptr));
  *CommandLine::ForCurrentProcess() = saved;
}

TEST(CommandLineDeathTest, ForCurrentProcessNeedsInit) {
  // The statement runs in a child process, so the Reset() does not reach the command line of the
  // other tests.
  EXPECT_DEATH(
      {
        CommandLine::Reset();
        CommandLine::ForCurrentProcess();
      },
      "has not run");
}

}  // namespace
}  // namespace base
