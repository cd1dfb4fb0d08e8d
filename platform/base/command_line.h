// A program's command line: the program, switches and plain arguments.
//
// Arguments of the form "--name=value", "--name", "-name=value" or "-name"
// are switches; everything else is a plain argument, and so is everything
// after an argument "--". Switch names keep their case. When a switch is
// given twice the later value counts (both stay in argv()). argv() holds
// the program, then the switches in the order given, then "--" when a plain
// argument looks like a switch, then the plain arguments, so that parsing
// argv() again gives the same command line.
#ifndef BASE_COMMAND_LINE_H_
#define BASE_COMMAND_LINE_H_

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/files/file_path.h"

namespace base {

class CommandLine {
 public:
  using StringType = std::string;
  using CharType = char;
  using StringVector = std::vector<StringType>;
  using SwitchMap = std::map<std::string, StringType, std::less<>>;

  enum NoProgram { NO_PROGRAM };

  explicit CommandLine(NoProgram no_program);
  explicit CommandLine(const FilePath& program);
  CommandLine(int argc, const CharType* const* argv);
  explicit CommandLine(const StringVector& argv);
  CommandLine(const CommandLine& other);
  CommandLine& operator=(const CommandLine& other);
  ~CommandLine();

  // Sets up the current process's command line from main()'s arguments.
  // Returns false, changing nothing, when it was set up already.
  static bool Init(int argc, const char* const* argv);
  // Drops the current process's command line (tests, shutdown).
  static void Reset();
  // The current process's command line; Init() must have run (checked).
  static CommandLine* ForCurrentProcess();
  static bool InitializedForCurrentProcess();

  void InitFromArgv(int argc, const CharType* const* argv);
  void InitFromArgv(const StringVector& argv);

  FilePath GetProgram() const;
  void SetProgram(const FilePath& program);

  bool HasSwitch(std::string_view switch_string) const;
  // The value, or "" when the switch is absent, has no value or, for the
  // ASCII form, holds a byte outside ASCII.
  std::string GetSwitchValueASCII(std::string_view switch_string) const;
  FilePath GetSwitchValuePath(std::string_view switch_string) const;
  StringType GetSwitchValueNative(std::string_view switch_string) const;
  const SwitchMap& GetSwitches() const { return switches_; }

  // |switch_string| may carry its "--" or "-" prefix. An empty value
  // appends "--name".
  void AppendSwitch(std::string_view switch_string);
  void AppendSwitchASCII(std::string_view switch_string,
                         std::string_view value);
  void AppendSwitchPath(std::string_view switch_string, const FilePath& path);
  void AppendSwitchNative(std::string_view switch_string,
                          std::string_view value);
  // Removes every occurrence of the switch.
  void RemoveSwitch(std::string_view switch_string);

  void AppendArg(std::string_view value);
  void AppendArgPath(const FilePath& value);
  void AppendArgNative(std::string_view value);
  // The plain arguments, in order.
  const StringVector& GetArgs() const { return args_; }

  const StringVector& argv() const { return argv_; }
  // argv() joined with spaces, as shown to the user (not quoted).
  StringType GetCommandLineString() const;

 private:
  struct SwitchEntry {
    std::string name;
    StringType value;
  };

  CommandLine() = default;
  void ParseArguments(const StringVector& arguments);
  void RebuildArgv();

  FilePath program_;
  // Every switch as given, for argv(); |switches_| has the values in force.
  std::vector<SwitchEntry> switch_entries_;
  SwitchMap switches_;
  StringVector args_;
  StringVector argv_;
};

}  // namespace base

#endif  // BASE_COMMAND_LINE_H_
