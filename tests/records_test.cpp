// Tests of the record layer: what a record keeps beyond the table, writing back unchanged,
// V3000 in and out, edited records in the file's units, folded hydrogens, gzip, formats and
// the errors that name their cause.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "ctab/BEX_cstruct.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"
#include "records/GzipStream.h"
#include "records/RecordPipeline.h"
#include "records/RecordReader.h"
#include "records/RecordWriter.h"

namespace bex {
namespace {

// (R)-alanine-like fragment with everything the table cannot hold: a chiral flag, a parity, a
// wedge, an "either" double bond, a radical, an isotope, an alias and an unknown property line,
// and data items with a multi-line value and a header with more than a name.
const std::string kRecord = R"(chiral thing
  chemdesk03012012003D comment-ish

  6  5  0  0  1  0  0  0  0  0999 V2000
    0.0000    1.2500   -0.3000 C   0  0  1  0  0  0  0  0  0  0  0  0
    1.2990    0.5000    0.0000 N   0  0  0  0  0  0  0  0  0  0  0  0
   -1.2990    0.5000    0.1000 C   0  0  0  0  0  0  0  0  0  0  0  0
   -2.5981    1.2500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
    0.0000    2.7500    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0
   -3.8971    0.5000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
  1  2  1  1  0  0  0
  1  3  1  0  0  0  0
  3  4  2  3  0  0  0
  1  5  1  6  0  0  0
  4  6  1  0  0  0  0
M  CHG  1   2   1
M  RAD  1   6   2
M  ISO  1   5  18
A    4
Vinyl
M  ZZZ  1   1   7
M  END
> <MELTP>
125.5

>  25  <notes> (free text)
first line
second line

> <CAS_RN>
50-00-0

$$$$
)";

TMolRecord ReadOne(const std::string& Text, const TReadOptions& Options = {},
                   const std::string& Name = "test.sdf") {
  std::istringstream in(Text);
  TRecordReader reader(in, Options, Name);
  TMolRecord record;
  EXPECT_TRUE(reader.Next(record));
  return record;
}

std::string Write(const TMolRecord& Record, TWriteOptions Options,
                  std::vector<std::string>* Warnings = nullptr) {
  std::ostringstream out;
  TRecordWriter writer(out, Options);
  writer.Write(Record);
  if (Warnings) *Warnings = writer.Warnings();
  return out.str();
}

TEST(RecordReaderTest, KeepsWhatTheTableCannotHold) {
  const TMolRecord record = ReadOne(kRecord);
  ASSERT_TRUE(record.Ok) << record.Error;
  EXPECT_EQ(record.Number, 1);
  EXPECT_EQ(record.FirstLine, 1);
  const TMolBlock& block = record.Block;
  EXPECT_EQ(block.Header[1], "  chemdesk03012012003D comment-ish");
  EXPECT_TRUE(block.Chiral);
  ASSERT_EQ(block.Atoms.size(), 6u);
  EXPECT_EQ(block.Atoms[0].Parity, 1);
  EXPECT_EQ(block.Atoms[0].CoordText[2], "-0.3000");
  EXPECT_DOUBLE_EQ(block.Atoms[0].Coords[1], 1.25);
  EXPECT_EQ(block.Atoms[1].Charge, 1);
  EXPECT_EQ(block.Atoms[5].Radical, 2);
  EXPECT_EQ(block.Atoms[4].MassNumber, 18);
  EXPECT_EQ(block.Bonds[0].Stereo, 1);
  EXPECT_EQ(block.Bonds[2].Stereo, 3);
  EXPECT_EQ(block.Bonds[3].Stereo, 6);
  EXPECT_EQ(block.PropertyLines,
            (std::vector<std::string>{"A    4", "Vinyl", "M  ZZZ  1   1   7"}));
  ASSERT_EQ(record.DataItems.size(), 3u);
  EXPECT_EQ(record.DataItems[1].Header, ">  25  <notes> (free text)");
  EXPECT_EQ(record.DataItems[1].Name, "notes");
  EXPECT_EQ(record.DataItems[1].Value, "first line\nsecond line\n");
  EXPECT_EQ(record.DataItems[1].Line, 26);
  // What the table holds of it, as its own SD reader takes it.
  const TCTab& table = record.Table();
  EXPECT_EQ(table.GetStrucName(), "chiral thing");
  EXPECT_EQ(table.GetCharge(2), 1);
  EXPECT_EQ(table.GetAtWeight(5), 18);
  EXPECT_EQ(table.GetCASNr(), "50-00-0");
  EXPECT_EQ(record.Props[1].ID, "MELTP");
  EXPECT_DOUBLE_EQ(record.Props[1].Par, 125.5);
  std::istringstream in(kRecord);
  TextFile file(in);
  TCTab own;
  TProps props;
  ASSERT_TRUE(own.ReadFromMDLSDFile(file, props));
  EXPECT_EQ(own.CompareWith(table), 0);
}

TEST(RecordWriterTest, UneditedRecordsComeBackAsTheyWereRead) {
  const TMolRecord record = ReadOne(kRecord);
  EXPECT_FALSE(record.Edited());
  EXPECT_EQ(Write(record, {TRecordFormat::SDFile, {}}), kRecord);
  const std::string molfile = Write(record, {TRecordFormat::Molfile, {}});
  EXPECT_EQ(molfile, kRecord.substr(0, kRecord.find("M  END\n") + 7));
  const std::string block = Write(record, {TRecordFormat::CTab, {}});
  EXPECT_TRUE(block.starts_with("  6  5  0  0  1")) << block;
}

// What a V3000 block says must survive V2000 -> V3000 -> V2000: coordinates as written, charges,
// radicals, isotopes, parities, bond stereo and data items.
TEST(RecordWriterTest, V3000AndBackKeepsEverything) {
  const TMolRecord v2000 = ReadOne(kRecord);
  std::vector<std::string> warnings;
  const std::string v3000Text =
      Write(v2000, {TRecordFormat::SDFile, TMDLVersion::V3000}, &warnings);
  EXPECT_NE(v3000Text.find("M  V30 1 C 0.0000 1.2500 -0.3000 0 CFG=1"), std::string::npos)
      << v3000Text;
  EXPECT_NE(v3000Text.find("M  V30 1 1 1 2 CFG=1"), std::string::npos);
  EXPECT_NE(v3000Text.find("M  V30 3 2 3 4 CFG=2"), std::string::npos);
  EXPECT_EQ(warnings.size(), 1u);  // the alias and unknown lines have no V3000 form here

  const TMolRecord v3000 = ReadOne(v3000Text);
  ASSERT_TRUE(v3000.Ok) << v3000.Error;
  EXPECT_EQ(v3000.Block.Version, TMDLVersion::V3000);
  EXPECT_EQ(v3000.Table().CompareWith(v2000.Table()), 0);
  EXPECT_EQ(Write(v3000, {TRecordFormat::SDFile, {}}), v3000Text);  // unchanged, as read

  const TMolRecord back = ReadOne(Write(v3000, {TRecordFormat::SDFile, TMDLVersion::V2000}));
  ASSERT_TRUE(back.Ok) << back.Error;
  for (size_t i = 0; i < 6; ++i) {
    const TFileAtom &a = v2000.Block.Atoms[i], &b = back.Block.Atoms[i];
    EXPECT_EQ(a.CoordText, b.CoordText) << i;
    EXPECT_EQ(a.Symbol, b.Symbol);
    EXPECT_EQ(a.Charge, b.Charge);
    EXPECT_EQ(a.Radical, b.Radical);
    EXPECT_EQ(a.Parity, b.Parity);
  }
  EXPECT_EQ(back.Block.Atoms[4].MassNumber, 18);
  for (size_t k = 0; k < 5; ++k) EXPECT_EQ(v2000.Block.Bonds[k].Stereo, back.Block.Bonds[k].Stereo);
  ASSERT_EQ(back.DataItems.size(), 3u);
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(back.DataItems[k].Header, v2000.DataItems[k].Header);
    EXPECT_EQ(back.DataItems[k].Value, v2000.DataItems[k].Value);
  }
  EXPECT_TRUE(back.Block.Chiral);
}

TEST(RecordReaderTest, V3000Features) {
  const std::string text = R"(v3
  x

  0  0  0     0  0            999 V3000
M  V30 BEGIN CTAB
M  V30 COUNTS 3 2 0 0 0
M  V30 BEGIN ATOM
M  V30 10 C 0 0 0 0
M  V30 20 N 1.5 0 0 0 CHG=1 -
M  V30 MASS=15 ATTCHPT=1
M  V30 5 NOT [O,S] 3 0 0 0
M  V30 END ATOM
M  V30 BEGIN BOND
M  V30 1 1 10 20
M  V30 2 2 20 5
M  V30 END BOND
M  V30 BEGIN COLLECTION
M  V30 MDLV30/STEABS ATOMS=(1 10)
M  V30 END COLLECTION
M  V30 END CTAB
M  END
)";
  const TMolRecord record = ReadOne(text, {}, "v3.mol");
  ASSERT_TRUE(record.Ok) << record.Error;
  EXPECT_EQ(record.Block.Atoms[1].Charge, 1);
  EXPECT_EQ(record.Block.Atoms[1].MassNumber, 15);
  EXPECT_EQ(record.Block.Atoms[1].Keywords, "ATTCHPT=1");
  EXPECT_EQ(record.Block.Atoms[2].Symbol, "NOT [O,S]");
  EXPECT_EQ(record.Table().GetAtNum(3), 0);  // a list is no element
  EXPECT_EQ(record.Table().CheckConnect(2, 3), 2);
  EXPECT_EQ(record.Table().GetAtWeight(2), 15);
  ASSERT_EQ(record.Block.V3000Blocks.size(), 1u);
  EXPECT_TRUE(record.Block.V3000Blocks[0].starts_with("M  V30 BEGIN COLLECTION\n"));
  // Unchanged, it is written back as read; as V2000 the collection cannot go along.
  EXPECT_EQ(Write(record, {TRecordFormat::Molfile, {}}), text);
  std::vector<std::string> warnings;
  Write(record, {TRecordFormat::Molfile, TMDLVersion::V2000}, &warnings);
  EXPECT_EQ(warnings.size(), 2u);  // the collection, and the list symbol
}

TEST(RecordReaderTest, ErrorsNameTheirCause) {
  std::string big = "big\n\n\n 64  0  0  0  0  0  0  0  0  0999 V2000\n";
  for (int i = 0; i < 64; ++i) big += "    0.0000    0.0000    0.0000 C   0  0\n";
  big += "M  END\n";
  const std::string atoms2 = "  2  1  0  0  0  0  0  0  0  0999 V2000\n";
  const std::string carbon = "    0.0000    0.0000    0.0000 C   0  0\n";
  const struct Case {
    std::string text, error;
    bool wellFormed;
  } cases[] = {
      {big, "line 1: more than 63 atoms (64)", true},
      {"q\n\n\n" + atoms2 + carbon + carbon + "  1  2  8  0\nM  END\n",
       "line 1: query bond type 8 (atoms 1-2) is not a bond the table holds", true},
      {"z\n\n\n  0  0  0  0  0  0  0  0  0  0999 V2000\nM  END\n",
       "line 1: the structure has no atoms", true},
      {"c\n\n\n" + atoms2 + carbon, "line 4: the record ends inside its atom or bond block", false},
      {"x\n\n\n" + atoms2 + "       abc    0.0000    0.0000 C   0  0\n" + carbon + "  1  2  1\n",
       "line 5: expected a number (x coordinate), found 'abc'", false},
      {"@<TRIPOS>MOLECULE\nx\n 1 0\n", "(this is a mol2 file, which is not read here)", false},
      {"c1ccccc1 benzene\n", "(this looks like SMILES, not a molfile)", false},
  };
  for (const Case& c : cases) {
    const TMolRecord record = ReadOne(c.text, {}, "x.mol");
    EXPECT_FALSE(record.Ok) << c.text;
    EXPECT_EQ(record.WellFormed, c.wellFormed) << c.text;
    EXPECT_NE(record.Error.find(c.error), std::string::npos) << record.Error;
  }
}

TEST(RecordWriterTest, RecordsTheTableCannotHoldAreCopiedIntoSDOutputOnly) {
  std::string big = "big\n\n\n 64  0  0  0  0  0  0  0  0  0999 V2000\n";
  for (int i = 0; i < 64; ++i) big += "    0.0000    0.0000    0.0000 C   0  0\n";
  big += "M  END\n> <ID>\n7\n\n$$$$\n";
  const TMolRecord record = ReadOne(big);
  std::ostringstream sd, mol;
  TRecordWriter sdWriter(sd, {TRecordFormat::SDFile, {}});
  TRecordWriter molWriter(mol, {TRecordFormat::Molfile, {}});
  EXPECT_TRUE(sdWriter.WriteAsRead(record));
  EXPECT_EQ(sd.str(), big);
  EXPECT_FALSE(molWriter.WriteAsRead(record));
  EXPECT_EQ(mol.str(), "");
}

// An edited table is written in the file's units; bonds whose atoms survive keep their stereo,
// lines naming atoms by number are left out once the numbers change.
TEST(RecordWriterTest, EditedRecordsAreWrittenInTheFilesUnits) {
  TMolRecord record = ReadOne(kRecord);
  record.Table().DeleteAtom(6);  // the last atom: no other atom moves
  ASSERT_TRUE(record.Edited());
  std::vector<std::string> warnings;
  const TMolRecord back = ReadOne(Write(record, {TRecordFormat::SDFile, {}}, &warnings));
  ASSERT_TRUE(back.Ok) << back.Error;
  ASSERT_EQ(back.Block.Atoms.size(), 5u);
  EXPECT_EQ(back.Block.Atoms[0].CoordText[1], "1.2500");  // unmoved atoms as written
  for (const TFileBond& bond : back.Block.Bonds) {
    const int expected = bond.At2 == 2 ? 1 : bond.At2 == 5 ? 6 : bond.At2 == 4 ? 3 : 0;
    EXPECT_EQ(bond.Stereo, expected) << bond.At1 << "-" << bond.At2;
  }
  EXPECT_EQ(back.DataItems.size(), 3u);
  EXPECT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(back.Block.PropertyLines.empty());

  TMolRecord turned = ReadOne(kRecord);
  turned.Table().RotateWithPCA();
  const TMolRecord rotated = ReadOne(Write(turned, {TRecordFormat::SDFile, {}}));
  const auto distance = [](const TMolRecord& R, size_t A, size_t B) {
    const auto &a = R.Block.Atoms[A].Coords, &b = R.Block.Atoms[B].Coords;
    return std::hypot(a[0] - b[0], a[1] - b[1]);
  };
  EXPECT_NEAR(distance(rotated, 0, 1), distance(turned, 0, 1), 0.02);  // not display units
  EXPECT_EQ(rotated.Block.PropertyLines.size(), 3u);  // the atoms kept their numbers
}

// A chain with a double bond and no stereo in the file: 1-2 and 1-3 single, 2=4, 4-5 single.
const std::string kPlainChain = R"(plain chain


  5  4  0  0  0  0  0  0  0  0999 V2000
    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
    1.2990    0.7500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
    0.0000   -1.5000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0
    2.5981    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
    3.8971    0.7500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
  1  2  1  0  0  0  0
  1  3  1  0  0  0  0
  2  4  2  0  0  0  0
  4  5  1  0  0  0  0
M  END
)";

// The stereo bonds of a block in file atom numbers, first atom first.
TBondStereoCodes StereoBonds(const TMolBlock& Block) {
  TBondStereoCodes codes;
  for (const TFileBond& bond : Block.Bonds)
    if (bond.Stereo != 0) codes[{bond.At1, bond.At2}] = bond.Stereo;
  return codes;
}

// Stereo set on an edited structure (as a drawing program sets it) is what gets written, in
// both versions, with the narrow end first; codes that do not fit their bond are refused.
TEST(RecordWriterTest, StereoSetOnTheRecordIsWritten) {
  struct Case {
    const char* what;
    int32_t narrow, wide;
    uint8_t code;
    bool accepted;
  };
  const Case cases[] = {
      {"wedge", 1, 3, 1, true},
      {"hash, narrow end against the file's order", 3, 1, 6, true},
      {"either on a single bond", 1, 2, 4, true},
      {"either on a double bond", 2, 4, 3, true},
      {"wedge on a double bond", 2, 4, 1, false},
      {"crossed code on a single bond", 1, 2, 3, false},
      {"atoms not bonded", 1, 5, 1, false},
      {"atom out of range", 1, 9, 1, false},
  };
  for (const Case& c : cases)
    for (const TMDLVersion version : {TMDLVersion::V2000, TMDLVersion::V3000}) {
      SCOPED_TRACE(std::string(c.what) + (version == TMDLVersion::V3000 ? " V3000" : " V2000"));
      TMolRecord record = ReadOne(kPlainChain, {}, "chain.mol");
      ASSERT_TRUE(record.Ok) << record.Error;
      EXPECT_EQ(record.SetBondStereo(c.narrow, c.wide, c.code), c.accepted);
      const TBondStereoCodes expected =
          c.accepted ? TBondStereoCodes{{{c.narrow, c.wide}, c.code}} : TBondStereoCodes{};
      EXPECT_EQ(record.BondStereos(), expected);
      EXPECT_EQ(record.Edited(), c.accepted);
      const TMolRecord back =
          ReadOne(Write(record, {TRecordFormat::Molfile, version}), {}, "back.mol");
      ASSERT_TRUE(back.Ok) << back.Error;
      EXPECT_EQ(StereoBonds(back.Block), expected);
    }
}

// Setting what the file already says changes nothing, so the record is still written back byte
// for byte; turning a wedge round or making it plain is an edit that keeps the other wedges.
TEST(RecordWriterTest, StereoSetAsReadKeepsTheRecordUnedited) {
  TMolRecord record = ReadOne(kRecord);
  ASSERT_TRUE(record.SetBondStereo(1, 2, 1));
  ASSERT_TRUE(record.SetBondStereo(3, 4, 3));
  ASSERT_TRUE(record.SetBondStereo(1, 3, 0));
  EXPECT_FALSE(record.Edited());
  EXPECT_EQ(Write(record, {TRecordFormat::SDFile, {}}), kRecord);

  ASSERT_TRUE(record.SetBondStereo(2, 1, 1));
  EXPECT_TRUE(record.Edited());
  EXPECT_EQ(StereoBonds(ReadOne(Write(record, {TRecordFormat::SDFile, {}})).Block),
            (TBondStereoCodes{{{2, 1}, 1}, {{3, 4}, 3}, {{1, 5}, 6}}));
  ASSERT_TRUE(record.SetBondStereo(1, 2, 0));
  EXPECT_EQ(record.BondStereos(), (TBondStereoCodes{{{3, 4}, 3}, {{1, 5}, 6}}));
  EXPECT_EQ(record.Clone().BondStereos(), record.BondStereos());
}

// A bond removed and made again lands in other slots of both atoms' lists: the table holds the
// same bonds, so the record is not edited; making it double is.
TEST(RecordWriterTest, ABondMadeAgainInOtherSlotsIsNoEdit) {
  TMolRecord record = ReadOne(kPlainChain, {}, "chain.mol");
  TCTab& table = record.Table();
  ASSERT_TRUE(table.MakeConnection(1, 2, 0));
  ASSERT_TRUE(table.MakeConnection(1, 2, 1));
  ASSERT_EQ(table.GetConnTo(1, 1), 3);
  ASSERT_EQ(table.GetConnTo(1, 2), 2);
  EXPECT_FALSE(record.Edited());
  ASSERT_TRUE(table.MakeConnection(1, 2, 2));
  EXPECT_TRUE(record.Edited());
}

// A code set on a bond that is then removed from the table is not written anywhere, and reading
// into the record forgets the codes set on it before.
TEST(RecordWriterTest, StereoOfARemovedBondIsDropped) {
  TMolRecord record = ReadOne(kPlainChain, {}, "chain.mol");
  ASSERT_TRUE(record.SetBondStereo(1, 3, 1));
  ASSERT_TRUE(record.Table().MakeConnection(1, 3, 0));
  EXPECT_TRUE(record.BondStereos().empty());
  const TMolRecord back = ReadOne(Write(record, {TRecordFormat::Molfile, {}}), {}, "back.mol");
  ASSERT_TRUE(back.Ok) << back.Error;
  EXPECT_EQ(back.Block.Bonds.size(), 3u);
  EXPECT_TRUE(StereoBonds(back.Block).empty());

  std::istringstream in(kPlainChain);
  TRecordReader reader(in, {}, "chain.mol");
  ASSERT_TRUE(reader.Next(record));
  EXPECT_TRUE(record.StereoSet().empty());
  EXPECT_FALSE(record.Edited());
}

TEST(RecordReaderTest, FoldedHydrogensComeBackOnWriting) {
  std::string text = "ethane\n\n\n  8  7  0  0  0  0  0  0  0  0999 V2000\n";
  const double positions[8][2] = {{0, 0},  {1.5, 0}, {-0.5, 0.9}, {-0.5, -0.9},
                                  {-1, 0}, {2, 0.9}, {2, -0.9},   {2.5, 0}};
  for (int i = 0; i < 8; ++i) {
    char line[80];
    std::snprintf(line, sizeof line, "%10.4f%10.4f%10.4f %-3s 0  0\n", positions[i][0],
                  positions[i][1], 0.0, i < 2 ? "C" : "H");
    text += line;
  }
  text += "  1  2  1  0\n  1  3  1  0\n  1  4  1  0\n  1  5  1  0\n";
  text += "  2  6  1  0\n  2  7  1  0\n  2  8  1  0\nM  END\n$$$$\n";
  TReadOptions fold;
  fold.FoldHydrogens = true;
  TMolRecord record = ReadOne(text, fold);
  ASSERT_TRUE(record.Ok) << record.Error;
  EXPECT_EQ(record.Table().GetNAtoms(), 2);
  EXPECT_EQ(record.Table().NrHAtoms(1), 3);
  EXPECT_EQ(Write(record, {TRecordFormat::SDFile, {}}), text);
  record.Table().RotateWithPCA();
  const TMolRecord back = ReadOne(Write(record, {TRecordFormat::SDFile, {}}));
  ASSERT_EQ(back.Block.Atoms.size(), 8u);
  EXPECT_EQ(back.Block.Bonds.size(), 7u);
  EXPECT_EQ(back.Table().AtomCount(1), 6);
}

TEST(GzipTest, CompressedInputReadsAsPlainAndDamageIsAnError) {
  std::ostringstream packed;
  {
    TGzipOStream gzip(packed);
    gzip << kRecord << kRecord;
    gzip.Finish();
  }
  const std::string data = packed.str();
  ASSERT_EQ(static_cast<unsigned char>(data[0]), 0x1f);
  std::istringstream in(data);
  TRecordReader reader(in, {}, "two.sdf.gz");
  TMolRecord record;
  int records = 0;
  while (reader.Next(record)) records += record.Ok ? 1 : 0;
  EXPECT_EQ(records, 2);

  for (const size_t cut : {data.size() / 2, data.size() - 4, size_t{12}}) {
    std::istringstream damaged(data.substr(0, cut));
    const auto readAll = [&] {
      TRecordReader cutReader(damaged, {}, "cut.sdf.gz");
      while (cutReader.Next(record)) {
      }
    };
    EXPECT_THROW(readAll(), EInOutError) << cut;
  }
}

// Plain input bypasses the inflating buffer in bulk; over many read chunks, with the first bytes
// looked at to tell the format or not, it must give the very records its gzip form gives.
TEST(GzipTest, PlainInputOverManyChunksReadsAsItsCompressedForm) {
  std::string file;
  for (int i = 0; i < 400; ++i) file += kRecord;
  ASSERT_GT(file.size(), size_t{3} << 16);
  std::ostringstream packed;
  {
    TGzipOStream gzip(packed);
    gzip << file;
    gzip.Finish();
  }
  const auto texts = [](const std::string& Data, const std::string& Name) {
    std::istringstream in(Data);
    TRecordReader reader(in, {}, Name);
    TMolRecord record;
    std::vector<std::string> read;
    while (reader.Next(record)) read.push_back(record.Ok ? record.Text : record.Error);
    return read;
  };
  const std::vector<std::string> compressed = texts(packed.str(), "many.sdf.gz");
  ASSERT_EQ(compressed.size(), 400u);
  EXPECT_EQ(texts(file, "many.sdf"), compressed);
  EXPECT_EQ(texts(file, ""), compressed);
}

// The records of an unnamed input, each as (ok, name or error).
std::vector<std::pair<bool, std::string>> ReadAll(const std::string& Text,
                                                  const std::string& Name = "") {
  std::istringstream in(Text);
  TRecordReader reader(in, {}, Name);
  TMolRecord record;
  std::vector<std::pair<bool, std::string>> records;
  while (reader.Next(record))
    records.emplace_back(record.Ok, record.Ok ? record.Table().GetStrucName() : record.Error);
  return records;
}

const std::string kMethanol =
    "\n\n\n  2  1  0  0  0  0  0  0  0  0999 V2000\n"
    "    0.0000    0.0000    0.0000 C   0  0  0\n"
    "    1.5000    0.0000    0.0000 O   0  0  0\n"
    "  1  2  1  0\nM  END\n";

TEST(RecordReaderTest, RecordsEndAtSeparatorsOnly) {
  using Records = std::vector<std::pair<bool, std::string>>;
  const std::string item = "> <NOTE>\n" + std::string(150, 'x') + "\n";
  std::string longFirst = "first" + kMethanol;
  for (int i = 0; i < 1000; ++i) longFirst += item;  // far past any first look at the input
  longFirst += "\n$$$$\n";
  const std::string hugeLine = "huge" + kMethanol + "> <X>\n" + std::string(3 << 20, 'y') + "\n";
  std::string manyLines = "many" + kMethanol + "> <X>\n";
  for (int i = 0; i < 300'000; ++i) manyLines += "z\n";
  const struct Case {
    std::string text;
    Records expected;
  } cases[] = {
      // Several molfiles without separators are refused, not merged into one record.
      {"a" + kMethanol + "b" + kMethanol,
       {{false, "line 9: another molfile starts here without a \"$$$$\" line"}}},
      {longFirst + "second" + kMethanol + "$$$$\n", {{true, "first"}, {true, "second"}}},
      // A molfile may be named "$$$$"; separators alone make no record.
      {"$$$$" + kMethanol, {{true, "$$$$"}}},
      {"a" + kMethanol + "$$$$\n$$$$\n\n$$$$\nb" + kMethanol, {{true, "a"}, {true, "b"}}},
      {"a" + kMethanol + "$$$$\n$$$$\nb" + kMethanol, {{true, "a"}, {true, "b"}}},
      // Over-sized records are refused and reading goes on after their separator.
      {hugeLine + "$$$$\nnext" + kMethanol,
       {{false, "line 10: a line longer than 1048576 characters"}, {true, "next"}}},
      {manyLines + "$$$$\nnext" + kMethanol,
       {{false, "line 200001: a record longer than 200000 lines"}, {true, "next"}}},
  };
  for (const Case& c : cases) {
    const Records records = ReadAll(c.text);
    ASSERT_EQ(records.size(), c.expected.size()) << c.text.substr(0, 200);
    for (size_t i = 0; i < records.size(); ++i) {
      EXPECT_EQ(records[i].first, c.expected[i].first) << records[i].second;
      EXPECT_TRUE(records[i].second.starts_with(c.expected[i].second)) << records[i].second;
    }
  }
}

// Every field of the rows of a record's block and of its data items, so that two records can be
// compared on them whole.
std::string Rows(const TMolRecord& Record) {
  std::ostringstream rows;
  for (const TFileAtom& a : Record.Block.Atoms)
    rows << a.Symbol << ' ' << a.Coords[0] << ' ' << a.Coords[1] << ' ' << a.Coords[2] << ' '
         << a.CoordText[0] << ' ' << a.CoordText[1] << ' ' << a.CoordText[2] << ' ' << a.Charge
         << ' ' << a.MassDiff << ' ' << a.MassNumber << ' ' << int{a.Radical} << ' '
         << int{a.Parity} << ' ' << a.HCount << ' ' << a.StereoBox << ' ' << a.Valence << ' '
         << a.MapNumber << ' ' << a.InvRet << ' ' << a.ExactChange << " [" << a.Keywords << "] "
         << a.Line << '\n';
  for (const TFileBond& b : Record.Block.Bonds)
    rows << b.At1 << '-' << b.At2 << ' ' << b.Type << ' ' << int{b.Stereo} << ' ' << b.Topology
         << ' ' << b.ReactingCenter << " [" << b.Keywords << "] " << b.Line << '\n';
  for (const TDataItem& item : Record.DataItems)
    rows << item.Header << '|' << item.Name << '|' << item.Value << '|' << item.Line << '\n';
  return rows.str() + "block ends at " + std::to_string(Record.BlockEnd);
}

// The reader reuses the rows and data items of the record read before; nothing of that record
// may show through, whether the next one has fewer of them, zeros where it had flags, is V3000
// or fails.
TEST(RecordReaderTest, ARecordReadIntoAnEarlierOneIsReadAsIntoANewOne) {
  const std::string flagged =
      "flags\n\n\n  2  1  0  0  0  0  0  0  0  0999 V2000\n"
      "    0.0000    0.0000    0.0000 N   0  3  2  1  0  4  0  0  0  7  1  1\n"
      "    1.5000    0.0000    0.0000 C   1  0  0  0  0  0  0  0  0  0  0  0\n"
      "  1  2  1  4  0  2  1\nM  END\n$$$$\n";
  const std::string v3000 =
      "v3\n\n\n  0  0  0     0  0            999 V3000\nM  V30 BEGIN CTAB\n"
      "M  V30 COUNTS 1 0 0 0 0\nM  V30 BEGIN ATOM\nM  V30 1 O 0 0 0 0\nM  V30 END ATOM\n"
      "M  V30 END CTAB\nM  END\n$$$$\n";
  const std::string badCoordinate =
      "bad\n\n\n  2  1  0  0  0  0  0  0  0  0999 V2000\n"
      "    0.0000    0.0000    0.0000 C   0  0  0\n"
      "    x.5000    0.0000    0.0000 O   0  0  0\n  1  2  1  0\nM  END\n$$$$\n";
  const std::string plain = "plain" + kMethanol + "$$$$\n";
  std::string bare = kRecord;  // the same atoms without charge, radical and isotope
  bare.erase(bare.find("M  CHG"), bare.find("A    4") - bare.find("M  CHG"));
  const std::string oneItemThenAMolfile =
      "items" + kMethanol + "> <A>\nshort\n\nnext" + kMethanol + "$$$$\n";
  // Items set aside by a record with fewer are taken up again by one with more.
  const std::string otherItems = "other" + kMethanol +
                                 "> <X>\nx\n\n> <LONGER NAME THAN ANY BEFORE>\n\n> <Z> (3)\n"
                                 "a value longer than any of the record before\n\n$$$$\n";
  const std::string text = kRecord + bare + plain + flagged + plain + v3000 + kRecord +
                           badCoordinate + plain + kRecord + oneItemThenAMolfile + kRecord + plain +
                           otherItems;
  std::istringstream reusedIn(text), freshIn(text);
  TRecordReader reused(reusedIn, {}, "reuse.sdf"), fresh(freshIn, {}, "fresh.sdf");
  TMolRecord record;
  for (int number = 1; reused.Next(record); ++number) {
    TMolRecord alone;
    ASSERT_TRUE(fresh.Next(alone));
    EXPECT_EQ(record.Ok, alone.Ok) << number;
    EXPECT_EQ(Rows(record), Rows(alone)) << number;
    if (number == 8) {
      EXPECT_FALSE(record.Ok);
      EXPECT_TRUE(record.Block.Atoms.empty() && record.Block.Bonds.empty());
      EXPECT_TRUE(record.DataItems.empty());
    }
    if (number == 11) {
      EXPECT_FALSE(record.Ok);
      ASSERT_EQ(record.DataItems.size(), 1u);
      EXPECT_EQ(record.DataItems[0].Value, "short\n");
    }
    if (number == 14) {
      ASSERT_EQ(record.DataItems.size(), 3u);
      EXPECT_EQ(record.DataItems[1].Name, "LONGER NAME THAN ANY BEFORE");
      EXPECT_EQ(record.DataItems[1].Value, "");
    }
  }
  EXPECT_FALSE(fresh.Next(record));
}

// The records of an SD text as the reader cuts them: number, first line, error and text.
std::vector<std::string> CutRecords(const std::string& Text) {
  std::istringstream in(Text);
  TRecordReader reader(in, {}, "cut.sdf");
  TMolRecord record;
  std::vector<std::string> cuts;
  while (reader.Next(record))
    cuts.push_back(std::to_string(record.Number) + " at " + std::to_string(record.FirstLine) + " " +
                   record.Error + "\n" + record.Text);
  return cuts;
}

// LF-only records are cut whole from the read-ahead, others line by line: both must agree, on
// records that run past the read-ahead, that hold '$' in their data and that close the input.
TEST(RecordReaderTest, LineEndsAndRecordSizesDoNotChangeTheCut) {
  std::string big = "big" + kMethanol;
  for (int i = 0; i < 600; ++i) big += "> <NOTE>\n" + std::string(150, 'x') + "\n\n";
  const std::string dollars = "dollars" + kMethanol + "> <P>\n$$$$x\n $ 5 $$$\n$$$$$\n\n";
  std::vector<std::string> records;
  for (int i = 0; i < 40; ++i)
    records.push_back((i % 10 == 4   ? big
                       : i % 10 == 7 ? dollars
                                     : "m" + kMethanol) +
                      (i % 3 ? "$$$$\n" : "  $$$$ \n"));
  records.push_back("last" + kMethanol + "$$$$");  // no line end at the very end
  // The records joined, every EndsEvery-th one with its line ends changed to End.
  const auto join = [&](const std::string& End, size_t EndsEvery) {
    std::string text;
    for (size_t i = 0; i < records.size(); ++i)
      for (const char c : records[i])
        text += c == '\n' && i % EndsEvery == 0 ? End : std::string(1, c);
    return text;
  };
  const std::vector<std::string> expected = CutRecords(join("\n", 1));
  ASSERT_EQ(expected.size(), records.size());
  EXPECT_TRUE(expected[5].starts_with("6 at 1846 \nm\n")) << expected[5].substr(0, 20);
  EXPECT_TRUE(expected.back().ends_with("M  END\n$$$$\n"));
  for (const auto& [end, every] : {std::pair{"\r\n", 1}, {"\r", 1}, {"\r\n", 3}, {"\r", 4}})
    EXPECT_EQ(CutRecords(join(end, every)), expected) << every;
}

TEST(RecordReaderTest, UnnamedInputBecomesAnSDFileAtItsFirstSeparator) {
  std::string text = "first" + kMethanol;
  // Item headers of the numbered form, so nothing in the head says "SD file".
  for (int i = 0; i < 1000; ++i) text += ">  7  <NOTE>\n" + std::string(150, 'x') + "\n\n";
  text += "$$$$\nsecond" + kMethanol;
  std::istringstream in(text);
  TRecordReader reader(in);
  EXPECT_EQ(reader.Format(), TRecordFormat::Molfile);  // all that the head shows
  TMolRecord record;
  ASSERT_TRUE(reader.Next(record));
  EXPECT_EQ(reader.Format(), TRecordFormat::SDFile);
  EXPECT_EQ(record.DataItems.size(), 1000u);
  ASSERT_TRUE(reader.Next(record));
  EXPECT_EQ(record.Table().GetStrucName(), "second");
}

TEST(RecordReaderTest, RepairsAreWarnings) {
  const std::string head = "r\n\n\n  2  2  0  0  0  0  0  0  0  0999 V2000\n";
  const std::string carbon = "    0.0000    0.0000    0.0000 C   0  0  0\n";
  const std::string bonded = head + carbon + carbon + "  1  2  1  0\n";
  const struct Case {
    std::string text, warning;
  } cases[] = {
      {bonded + "  1  3  1  0\nM  END\n", "line 8: bond 1-3 names atom 3, which the record lacks"},
      {bonded + "  2  2  1  0\nM  END\n", "line 8: bond 2-2 bonds an atom to itself"},
      {bonded + "  2  1  3  0\nM  END\n",
       "line 8: bond 2-1 of type 3 repeats a bond listed with another type; type 1 kept"},
      {head + "    0.0000    0.0000    0.0000 C  -5  0  0\n" + carbon + "  1  2  1  0\n" +
           "  1  2  1  0\nM  END\n",
       "line 5: atom 1: mass difference -5 is outside the format (-3..4)"},
      {head + "    0.0000    0.0000    0.0000 C   0 12  0\n" + carbon + "  1  2  1  0\n" +
           "  1  2  1  0\nM  END\n",
       "line 5: atom 1: charge code 12 is outside the format (0..7); taken as charge 12"},
      {bonded + "  1  2  1  0\nM  END\n> <MELTP>\nhigh\n\n",
       "line 11: MELTP should be a number, found 'high'; kept as a data item only"},
  };
  for (const Case& c : cases) {
    const TMolRecord record = ReadOne(c.text, {}, "r.mol");
    EXPECT_TRUE(record.Ok) << record.Error;
    ASSERT_EQ(record.Warnings.size(), 1u) << c.text;
    EXPECT_TRUE(record.Warnings[0].starts_with(c.warning)) << record.Warnings[0];
  }
  const TMolRecord clean = ReadOne(bonded + "  1  2  1  0\nM  END\n", {}, "r.mol");
  EXPECT_TRUE(clean.Warnings.empty());
}

TEST(FormatTest, NamesAndContent) {
  EXPECT_EQ(FormatFromName("a/b.SDF.gz"), TRecordFormat::SDFile);
  EXPECT_EQ(FormatFromName("x.ctx"), TRecordFormat::Contab);
  EXPECT_EQ(FormatFromName("x.txt"), std::nullopt);
  EXPECT_EQ(FormatFromText("ctabg"), TRecordFormat::Ctabg);
  EXPECT_EQ(FormatFromText(".mol"), TRecordFormat::Molfile);
  EXPECT_EQ(FormatName(TRecordFormat::SDFile), "sdf");
  EXPECT_EQ(FormatFromContent("x\n\n\n  1  0\nC\nM  END\n> <A>\n1\n"), TRecordFormat::SDFile);
  EXPECT_EQ(FormatFromContent("  0  0  0     0  0            999 V3000\n"), TRecordFormat::CTab);
  EXPECT_EQ(FormatFromContent("/CTABG 3 2\n"), TRecordFormat::Ctabg);
  EXPECT_EQ(FormatFromContent("name\n\n\n"), TRecordFormat::Molfile);
}

// Many records, some unreadable, read with one thread and with several: the same records with
// the same results come out in the same order, and a reader's failure leaves the call.
TEST(RecordPipelineTest, SeveralThreadsGiveWhatOneGivesInOrder) {
  std::string file;
  for (int i = 0; i < 200; ++i) file += (i % 7 == 3) ? "broken\n\nbroken\n$$$$\n" : kRecord;
  const auto run = [&](unsigned Threads) {
    std::istringstream in(file);
    TRecordReader reader(in, {}, "many.sdf");
    std::vector<std::string> emitted;
    MapRecordsInOrder(
        reader, Threads,
        [](TMolRecord& Record) {
          return Record.Ok
                     ? Record.Table().GetStrucName() + " " + std::to_string(Record.DataItems.size())
                     : Record.Error;
        },
        [&](TMolRecord& Record, std::string& Result) {
          emitted.push_back(std::to_string(Record.Number) + ": " + Result);
        });
    return emitted;
  };
  const std::vector<std::string> serial = run(1);
  ASSERT_EQ(serial.size(), 200u);
  EXPECT_EQ(serial[0], "1: chiral thing 3");
  EXPECT_EQ(run(2), serial);
  EXPECT_EQ(run(4), serial);

  std::ostringstream packed;
  {
    TGzipOStream gzip(packed);
    gzip << file;
    gzip.Finish();
  }
  std::istringstream damaged(packed.str().substr(0, packed.str().size() / 2));
  TRecordReader reader(damaged, {}, "damaged.sdf.gz");
  EXPECT_THROW(MapRecordsInOrder(
                   reader, 2, [](TMolRecord&) {}, [](TMolRecord&) {}),
               EInOutError);
}

// A result that cannot be assigned to (a const member) is kept as well as one that can.
TEST(RecordPipelineTest, ResultsThatCannotBeAssignedComeOutToo) {
  struct TNumber {
    const int32_t Value;
  };
  std::string file;
  for (int i = 0; i < 40; ++i) file += kRecord;
  for (const unsigned threads : {1u, 2u}) {
    std::istringstream in(file);
    TRecordReader reader(in, {}, "many.sdf");
    int32_t emitted = 0;
    MapRecordsInOrder(
        reader, threads, [](TMolRecord& Record) { return TNumber{Record.Number}; },
        [&](TMolRecord& Record, TNumber& Result) {
          EXPECT_EQ(Result.Value, Record.Number);
          ++emitted;
        });
    EXPECT_EQ(emitted, 40) << threads;
  }
}

// A failure, of the input or of the work, leaves the call only after every record before it
// has been emitted, as with one thread.
TEST(RecordPipelineTest, AFailureComesAfterEveryRecordBeforeIt) {
  std::string file;
  for (int i = 0; i < 300; ++i) file += kRecord;
  std::ostringstream packed;
  {
    TGzipOStream gzip(packed);
    gzip << file;
    gzip.Finish();
  }
  const std::string damaged = packed.str().substr(0, packed.str().size() / 2);
  const auto emitted = [&](const std::string& Input, unsigned Threads, int FailAt) {
    std::istringstream in(Input);
    TRecordReader reader(in, {}, "many.sdf.gz");
    std::vector<int32_t> numbers;
    const auto work = [FailAt](TMolRecord& Record) {
      if (Record.Number == FailAt) throw EInOutError("work failed");
    };
    EXPECT_THROW(MapRecordsInOrder(reader, Threads, work,
                                   [&](TMolRecord& Record) { numbers.push_back(Record.Number); }),
                 EInOutError);
    return numbers;
  };
  const std::vector<int32_t> beforeDamage = emitted(damaged, 1, 0);
  EXPECT_GT(beforeDamage.size(), 20u);
  const std::vector<int32_t> beforeFailure = emitted(packed.str(), 1, 77);
  EXPECT_EQ(beforeFailure.size(), 76u);
  for (const unsigned threads : {2u, 4u}) {
    EXPECT_EQ(emitted(damaged, threads, 0), beforeDamage) << threads;
    EXPECT_EQ(emitted(packed.str(), threads, 77), beforeFailure) << threads;
  }
}

}  // namespace
}  // namespace bex
