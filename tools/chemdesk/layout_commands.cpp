// The optimize command: relaxes the drawing of one record toward an ideal bond length with the
// seeded random generator, so the same seed gives the same layout, and writes the result.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "cli.h"
#include "display/BEX_ChemGrph.h"
#include "platform/SysUtils.h"
#include "record_io.h"

namespace chemdesk_cli {

namespace {

struct OptimizeArguments {
  std::string file, out;
  int record = 1;
  int ideal = 0;  // 0: the drawing's own mean bond length
  uint32_t seed = 1;
  OutputOptions output;
};

// The drawing's mean bond length as a whole number of coordinate units, at least 1.
int32_t MeanBondLength(const bex::TCTab& Table) {
  double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0, CentX = 0, CentY = 0;
  const double Mean = Table.CalcMolExtents(MinX, MinY, MaxX, MaxY, CentX, CentY);
  return static_cast<int32_t>(std::clamp<int64_t>(bex::Round(Mean), 1, INT32_MAX));
}

void Optimize(const OptimizeArguments& Args) {
  // The control is never shown: painting stays off, so the many coordinate changes of the
  // relaxation draw nothing.
  bex::TChemGraph graph;
  graph.SetSuppressPaint(true);
  bex::TMolRecord record;
  ReadRecord(Args.file, Args.record, {}, record);
  RecordOutput writer(Args.out, Args.output, {Args.file});
  graph.Structure->CopyFrom(record.Table());
  bex::RandSeed = Args.seed;
  graph.OptimizeMolShape(Args.ideal > 0 ? Args.ideal : MeanBondLength(*graph.Structure));
  record.Table().CopyFrom(*graph.Structure);
  writer.Write(record, Args.file);
  writer.Commit();
}

}  // namespace

void AddLayoutCommands(CLI::App& App, int&) {
  const auto optimize = std::make_shared<OptimizeArguments>();
  CLI::App* command =
      App.add_subcommand("optimize", "Relax the drawing of one record toward an ideal bond length");
  command->add_option("FILE", optimize->file, kInputFileHelp)->required();
  command->add_option("-o,--output", optimize->out, kOutputFileHelp)->type_name("FILE")->required();
  command->add_option("--record", optimize->record, "Relax record N, counted from 1 (default 1)")
      ->type_name("N")
      ->check(CLI::PositiveNumber);
  command
      ->add_option("--ideal", optimize->ideal,
                   "Ideal bond length in coordinate units, 1 or more (default: the drawing's "
                   "mean bond length, rounded)")
      ->type_name("D")
      ->check(CLI::PositiveNumber);
  command
      ->add_option("--seed", optimize->seed,
                   "Seed of the random moves; the same seed gives the same layout (default 1)")
      ->type_name("S");
  AddOutputOptions(*command, optimize->output);
  command->footer(
      "Moves atoms at random and keeps each move that does not lower the layout score, 100\n"
      "trials per atom; writes the record with its new coordinates.");
  command->callback([optimize] { Optimize(*optimize); });
}

}  // namespace chemdesk_cli
