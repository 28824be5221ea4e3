// Shared pieces of the command-line tool: the failure type that ends a command with a one-line
// message and an exit status, and the registration functions of the command groups.
#pragma once

#include <CLI/CLI.hpp>
#include <stdexcept>
#include <string>

namespace chemdesk_cli {

/// Exit statuses: 0 success; 1 a negative answer (no hit, the structures differ, a wrong check
/// digit, no formula fits); 2 a usage error; 3 bad input (a file, record or argument text that
/// cannot be read, or an output that cannot be written). Bad input wins over a negative answer.
enum ExitCode { kSuccess = 0, kNegative = 1, kUsage = 2, kBadInput = 3 };

/// Thrown by a command to stop with a one-line message on stderr and the given status.
class CommandFailure : public std::runtime_error {
 public:
  CommandFailure(const std::string& Message, int Code = kBadInput)
      : std::runtime_error(Message), code(Code) {}
  int code;
};

/// Each command group adds its subcommands to App; a command stores its status in Status.
void AddElementCommands(CLI::App& App, int& Status);
void AddFormulaCommands(CLI::App& App, int& Status);
void AddStructureCommands(CLI::App& App, int& Status);
void AddRenderCommands(CLI::App& App, int& Status);
void AddAssemblyCommands(CLI::App& App, int& Status);
void AddSearchCommands(CLI::App& App, int& Status);
void AddLayoutCommands(CLI::App& App, int& Status);
void AddSmilesCommands(CLI::App& App, int& Status);

/// Help texts that several commands share.
inline constexpr char kInputFileHelp[] =
    "Structure file (format from the extension or the content, gzip allowed); - for stdin";
inline constexpr char kFirstStructureHelp[] = "Structure file whose first record is taken";
inline constexpr char kOutputFileHelp[] =
    "Output file: .mol or .ctab (one structure), .sdf, .contab or .ctabg (any number); .gz "
    "compresses; - writes standard output (with --to)";
inline constexpr char kStrictHelp[] =
    "Stop at the first record that cannot be read or needed a repair (a bond left out, a "
    "code outside the format, a known SD item that is no number); default: report it and go "
    "on";

/// Parses an integer argument completely ("12" but not "12x"); throws CommandFailure (usage).
int ParseIntArgument(const std::string& Text, const std::string& What);
/// Parses a real argument completely; throws CommandFailure (usage).
double ParseRealArgument(const std::string& Text, const std::string& What);

}  // namespace chemdesk_cli
