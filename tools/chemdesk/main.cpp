// Entry point of the chemdesk command-line tool: builds the command tree, runs the chosen
// command and turns every failure into one line on stderr and an exit status.
#include <iostream>

#include "cli.h"

using namespace chemdesk_cli;

int main(int argc, char** argv) {
  CLI::App app{"chemdesk: element data, formulas and chemical structures"};
  app.require_subcommand(1);
  app.set_version_flag("--version", std::string("chemdesk ") + CHEMDESK_VERSION);
  int status = kSuccess;
  AddElementCommands(app, status);
  AddFormulaCommands(app, status);
  AddStructureCommands(app, status);
  AddAssemblyCommands(app, status);
  AddSearchCommands(app, status);

  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "chemdesk: " << e.what() << " (see --help)\n";
    return kUsage;
  } catch (const CommandFailure& e) {
    std::cerr << "chemdesk: " << e.what() << '\n';
    return e.code;
  } catch (const std::exception& e) {
    std::cerr << "chemdesk: " << e.what() << '\n';
    return kNegative;
  }
  return status;
}
