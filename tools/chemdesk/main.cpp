// Entry point of the chemdesk command-line tool: builds the command tree, runs the chosen
// command and turns every failure into one line on stderr and an exit status.
#include <iostream>

#include "cli.h"

using namespace chemdesk_cli;

namespace {

// The help footer of the top-level command only: formats, exit statuses and examples.
constexpr char kFooter[] =
    R"(Run 'chemdesk COMMAND --help' for the arguments and options of one command.

Structure files are molfiles (.mol, V2000 or V3000), SD files (.sdf, .sd), CTab blocks
(.ctab) and the clear-text tables CONTAB (.contab, .ctx) and CTABG (.ctabg); a name without
one of these extensions is recognised by its content. Input may be gzip-compressed, and -
reads standard input. Outputs are written under a temporary name and appear only when
complete; an output name ending in .gz is compressed, - writes standard output.

Exit status:
  0  success
  1  a negative answer: a wrong check digit, no formula fits, no record matches, the
     structures differ
  2  a usage error: an unknown command or option, a missing or malformed argument
  3  bad input: a file, record or argument text that cannot be read, or an output that
     cannot be written (also when the answer is negative as well)
Errors are one line on standard error; so is each warning (what was repaired or left out).

Examples:
  chemdesk formula 'C8 H10 N4 O2'
  chemdesk info examples/solvents.sdf --all --json
  chemdesk search query.mol library.sdf.gz -o hits.sdf
  chemdesk render examples/caffeine.mol -o caffeine.png --size 400x300 --mode all)";

}  // namespace

int main(int argc, char** argv) {
  // Each Add*Commands function gets status by reference, so a command's callback can store a
  // non-zero result (1 for a negative answer, 3 for bad records it reported and skipped) while
  // parsing still ends normally.
  CLI::App app{"chemdesk: element data, molecular formulas and chemical structure files"};
  // Exactly one command must be named; with none, parse throws a ParseError and the tool exits
  // with kUsage.
  app.require_subcommand(1);
  app.set_version_flag("--version", std::string("chemdesk ") + CHEMDESK_VERSION);
  int status = kSuccess;
  AddElementCommands(app, status);
  AddFormulaCommands(app, status);
  AddStructureCommands(app, status);
  AddRenderCommands(app, status);
  AddAssemblyCommands(app, status);
  AddSearchCommands(app, status);
  AddLayoutCommands(app, status);
  AddSmilesCommands(app, status);
  app.footer(kFooter);  // after the commands, which would inherit it

  try {
    // CLI11 runs the chosen command's callback inside parse, so failures of the command itself
    // also arrive in the handlers below.
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    // In CLI11, Success (thrown for --help and --version) derives from ParseError, so it must be
    // caught first; app.exit prints the help or version and returns 0.
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "chemdesk: " << e.what() << " (see --help)\n";
    return kUsage;
  } catch (const CommandFailure& e) {
    std::cerr << "chemdesk: " << e.what() << '\n';
    // A CommandFailure carries its own exit status, such as kUsage for an output that is also an
    // input.
    return e.code;
  } catch (const std::exception& e) {
    std::cerr << "chemdesk: " << e.what() << '\n';
    // Any other exception is taken as bad input, status 3.
    return kBadInput;
  }
  // Reached only when the command returned normally.
  return status;
}
