// Reading V3000 CTAB blocks: "M  V30 " lines (a trailing '-' continues a line), the counts, the
// atom and bond blocks with their keywords, and any other block inside the CTAB kept verbatim.
#include <algorithm>
#include <map>
#include <optional>

#include "ctab/mdl_fields.h"
#include "platform/NumberParse.h"
#include "records/mdl_v3000.h"

namespace bex::records {

namespace {

// Every V3000 line starts with these seven characters; a line without them ends a logical line,
// and the CTAB too when it is met where a logical line should start.
constexpr std::string_view kPrefix = "M  V30 ";

// One logical V3000 line: continuation lines joined, the prefix removed.
struct LogicalLine {
  std::string Text;
  int64_t Line = 0;       // the input line it starts on
  // Physical line indexes: EndIndex is one past the last line joined, so the next logical line
  // starts there.
  size_t FirstIndex = 0;  // its physical lines, for blocks kept verbatim
  size_t EndIndex = 0;
};

// Reads the logical line that starts at Index; nothing when that line is no V3000 line.
std::optional<LogicalLine> NextLogical(const TRecordLines& Text, size_t Index) {
  const std::vector<std::string_view>& lines = Text.Lines;
  if (Index >= lines.size() || !lines[Index].starts_with(kPrefix)) return std::nullopt;
  // Line is the first physical line's number, so an error in a continued line points to where it
  // begins.
  LogicalLine logical{"", Text.LineOf(Index), Index, Index};
  // Parts are joined with nothing in between: "M  V30 1 C 0 0 -" and "M  V30 0 0" give "1 C 0 0 0
  // 0", so a blank must stand before the '-' to survive. A '-' on the last "M  V30 " line just
  // stops the joining there.
  while (logical.EndIndex < lines.size() && lines[logical.EndIndex].starts_with(kPrefix)) {
    std::string_view part = lines[logical.EndIndex++].substr(kPrefix.size());
    const bool continued = part.ends_with('-');
    if (continued) part.remove_suffix(1);
    logical.Text += part;
    if (!continued) break;
  }
  return logical;
}

// Splits a line at blanks, keeping "(...)" lists and "..." quotes together.
std::vector<std::string_view> Tokens(std::string_view Text) {
  std::vector<std::string_view> tokens;
  size_t i = 0;
  while (i < Text.size()) {
    if (Text[i] == ' ') {
      ++i;
      continue;
    }
    const size_t start = i;
    // A blank splits only outside quotes and at depth 0 or below, so 'A=(2 1 3) B="x y"' gives two
    // tokens, and a stray ')' does not glue the rest of the line together.
    int depth = 0;
    bool quoted = false;
    for (; i < Text.size(); ++i) {
      const char c = Text[i];
      if (c == '"') quoted = !quoted;
      if (!quoted && c == '(') ++depth;
      if (!quoted && c == ')') --depth;
      if (c == ' ' && !quoted && depth <= 0) break;
    }
    tokens.push_back(Text.substr(start, i - start));
  }
  return tokens;
}

// Parses Token as an integer or throws TRecordError with Line and what was expected there.
int32_t IntToken(std::string_view Token, int64_t Line, const char* What) {
  const std::optional<int32_t> value = ParseInt(Token);
  if (!value)
    throw TRecordError(Line,
                       std::string("expected ") + What + ", found '" + std::string(Token) + "'");
  return *value;
}

// The keywords of an atom or bond line: those this layer knows go to Set(key, value) as
// integers, the others are kept as written.
template <typename Setter>
std::string ReadKeywords(const std::vector<std::string_view>& Tokens, size_t First, int64_t Line,
                         Setter&& Set) {
  std::string kept;
  for (size_t t = First; t < Tokens.size(); ++t) {
    const std::string_view token = Tokens[t];
    const size_t equals = token.find('=');
    const std::string_view key = token.substr(0, equals);
    // Value goes to Set as a function, so the number is parsed only for a key that Set takes. A
    // token without '=' or with an unknown key is kept unparsed, so its value is never checked.
    if (equals != std::string_view::npos &&
        Set(key, [&] { return IntToken(token.substr(equals + 1), Line, "a number"); }))
      continue;
    // Kept tokens stay in their order, joined by single blanks, whatever the spacing in the input.
    if (!kept.empty()) kept += ' ';
    kept += token;
  }
  return kept;
}

void ReadAtom(const LogicalLine& Logical, TFileAtom& Atom, int32_t& Id) {
  std::vector<std::string_view> tokens = Tokens(Logical.Text);
  // An atom list may be negated: "NOT [N,O]" is one type.
  if (tokens.size() > 2 && tokens[1] == "NOT") {
    // Both views point into Logical.Text, so widening tokens[1] to the end of tokens[2] keeps the
    // blank between them: "1 NOT [N,O] 0 0 0 0" gets the symbol "NOT [N,O]".
    tokens[1] =
        std::string_view(tokens[1].data(), tokens[2].data() + tokens[2].size() - tokens[1].data());
    tokens.erase(tokens.begin() + 2);
  }
  // Counted after the NOT merge: number, type, x, y, z and map number.
  if (tokens.size() < 6) throw TRecordError(Logical.Line, "an atom line needs six fields");
  // Reset first, so any field whose keyword is absent is left at its default.
  Atom = TFileAtom{};
  Id = IntToken(tokens[0], Logical.Line, "an atom number");
  Atom.Symbol = tokens[1];
  for (size_t d = 0; d < 3; ++d) {
    const std::optional<double> value = ParseReal(tokens[2 + d]);
    if (!value)
      throw TRecordError(Logical.Line,
                         "expected a coordinate, found '" + std::string(tokens[2 + d]) + "'");
    Atom.Coords[d] = *value;
    // The text as written is kept as well; the writer prints it when present, so unchanged
    // coordinates go out digit for digit.
    Atom.CoordText[d] = tokens[2 + d];
  }
  Atom.MapNumber = IntToken(tokens[5], Logical.Line, "an atom map number");
  Atom.Keywords = ReadKeywords(tokens, 6, Logical.Line, [&](std::string_view Key, auto Value) {
    // Clamped fields take values in 0..3 (CFG=5 is stored as 3). VAL=-1 becomes 15; HCOUNT is
    // shifted by one, so HCOUNT=2 is stored as 3 and -1 as 1.
    if (Key == "CHG")
      Atom.Charge = Value();
    else if (Key == "RAD")
      Atom.Radical = static_cast<uint8_t>(std::clamp(Value(), 0, 3));
    else if (Key == "CFG")
      Atom.Parity = static_cast<uint8_t>(std::clamp(Value(), 0, 3));
    else if (Key == "MASS")
      Atom.MassNumber = Value();
    else if (Key == "VAL")
      Atom.Valence = Value() == -1 ? 15 : Value();  // V2000 codes zero as 15
    else if (Key == "HCOUNT")
      Atom.HCount = Value() == -1 ? 1 : Value() + 1;  // V2000: H0 is 1
    else if (Key == "STBOX")
      Atom.StereoBox = Value();
    else if (Key == "INVRET")
      Atom.InvRet = Value();
    else if (Key == "EXACHG")
      Atom.ExactChange = Value();
    else
      return false;
    // True drops the token from the kept keywords, as the writer prints these fields itself.
    return true;
  });
}

// V3000 bond configurations as the V2000 stereo codes of the same meaning.
uint8_t StereoOfConfiguration(int32_t Configuration, int32_t Type) {
  // A double bond keeps only CFG=2 (as 3); otherwise 1, 2 and 3 become 1, 4 and 6. This is the
  // inverse of ConfigurationOf in the writer.
  if (Type == 2) return Configuration == 2 ? 3 : 0;
  switch (Configuration) {
    case 1:
      return 1;
    case 2:
      return 4;
    case 3:
      return 6;
    default:
      return 0;
  }
}

void ReadBond(const LogicalLine& Logical, const std::map<int32_t, int32_t>& AtomIndex,
              TFileBond& Bond) {
  const std::vector<std::string_view> tokens = Tokens(Logical.Text);
  if (tokens.size() < 4) throw TRecordError(Logical.Line, "a bond line needs four fields");
  Bond = TFileBond{};
  // tokens[0], the bond's own number, is not read: bonds are numbered by position when written.
  Bond.Type = IntToken(tokens[1], Logical.Line, "a bond type");
  int32_t* ends[] = {&Bond.At1, &Bond.At2};
  for (size_t e = 0; e < 2; ++e) {
    // File atom numbers map to 1-based positions in Block.Atoms. A bond before the atom block, or
    // one naming an unknown atom, throws.
    const auto found = AtomIndex.find(IntToken(tokens[2 + e], Logical.Line, "an atom number"));
    if (found == AtomIndex.end())
      throw TRecordError(Logical.Line, "the bond names an atom the block does not have");
    *ends[e] = found->second;
  }
  // No CFG keyword leaves this at 0, which gives stereo code 0.
  int32_t configuration = 0;
  Bond.Keywords = ReadKeywords(tokens, 4, Logical.Line, [&](std::string_view Key, auto Value) {
    if (Key == "CFG")
      configuration = Value();
    else if (Key == "TOPO")
      Bond.Topology = Value();
    else if (Key == "RXCTR")
      Bond.ReactingCenter = Value();
    else
      return false;
    return true;
  });
  Bond.Stereo = StereoOfConfiguration(configuration, Bond.Type);
}

class V3000Reader {
 public:
  V3000Reader(const TRecordLines& Text, TMolBlock& Block) : FText(Text), FBlock(Block) {}

  size_t Read(size_t CountsIndex) {
    FBlock.Version = TMDLVersion::V3000;
    // The line at CountsIndex is the V2000-style counts line; the V3000 lines start after it.
    FIndex = CountsIndex + 1;
    Expect("BEGIN CTAB");
    ReadCounts();
    // At the top of the CTAB only "BEGIN ..." lines may stand until "END CTAB"; anything else
    // throws.
    for (LogicalLine line = Next(); line.Text != "END CTAB"; line = Next()) {
      if (line.Text == "BEGIN ATOM")
        ReadAtoms();
      else if (line.Text == "BEGIN BOND")
        ReadBonds();
      else if (line.Text.starts_with("BEGIN "))
        KeepBlock(line);
      else
        throw TRecordError(line.Line, "unexpected V3000 line '" + line.Text + "'");
    }
    // A V3000 line after the CTAB, such as a block outside it, is refused rather than skipped.
    if (FIndex < FText.Lines.size() && FText.Lines[FIndex].starts_with(kPrefix))
      throw TRecordError(FText.LineOf(FIndex),
                         "V3000 feature not supported: '" +
                             std::string(FText.Lines[FIndex].substr(kPrefix.size())) +
                             "' after the CTAB");
    // "M  END" is passed only when it is there; otherwise the returned index is the line after
    // "END CTAB".
    if (FIndex < FText.Lines.size() && FText.Lines[FIndex].starts_with("M  END")) ++FIndex;
    return FIndex;
  }

 private:
  LogicalLine Next() {
    std::optional<LogicalLine> line = NextLogical(FText, FIndex);
    // Running out of "M  V30 " lines before a block or the CTAB closes means the end marker is
    // missing.
    if (!line)
      throw TRecordError(FText.LineOf(FIndex), "the V3000 CTAB block ends without 'END CTAB'");
    FIndex = line->EndIndex;
    return *line;
  }

  void Expect(std::string_view What) {
    const LogicalLine line = Next();
    if (line.Text != What)
      throw TRecordError(line.Line,
                         "expected '" + std::string(What) + "', found '" + line.Text + "'");
  }

  void ReadCounts() {
    const LogicalLine line = Next();
    const std::vector<std::string_view> tokens = Tokens(line.Text);
    // Six tokens are needed, but tokens 3 and 4 are not read; only a flag of exactly 1 marks the
    // block chiral.
    if (tokens.size() < 6 || tokens[0] != "COUNTS")
      throw TRecordError(line.Line, "expected the V3000 COUNTS line");
    FAtoms = IntToken(tokens[1], line.Line, "an atom count");
    FBonds = IntToken(tokens[2], line.Line, "a bond count");
    FBlock.Chiral = IntToken(tokens[5], line.Line, "the chiral flag") == 1;
  }

  void ReadAtoms() {
    std::map<int32_t, int32_t>& index = FAtomIndex;
    for (LogicalLine line = Next(); line.Text != "END ATOM"; line = Next()) {
      TFileAtom& atom = FBlock.Atoms.emplace_back();
      atom.Line = line.Line;
      int32_t id = 0;
      ReadAtom(line, atom, id);
      // The position is the size after emplace_back, so file numbers need not be consecutive: ids
      // 5 and 9 map to 1 and 2. A repeated id throws.
      if (!index.emplace(id, static_cast<int32_t>(FBlock.Atoms.size())).second)
        throw TRecordError(line.Line, "atom number " + std::to_string(id) + " is given twice");
    }
    // Checked after "END ATOM", so the error names the line following it.
    if (static_cast<int32_t>(FBlock.Atoms.size()) != FAtoms)
      throw TRecordError(FText.LineOf(FIndex),
                         "the atom block holds " + std::to_string(FBlock.Atoms.size()) +
                             " atoms, the counts say " + std::to_string(FAtoms));
  }

  void ReadBonds() {
    for (LogicalLine line = Next(); line.Text != "END BOND"; line = Next()) {
      TFileBond& bond = FBlock.Bonds.emplace_back();
      bond.Line = line.Line;
      ReadBond(line, FAtomIndex, bond);
    }
    // Checked only when a bond block is read; a CTAB without one skips this comparison.
    if (static_cast<int32_t>(FBlock.Bonds.size()) != FBonds)
      throw TRecordError(FText.LineOf(FIndex),
                         "the bond block holds " + std::to_string(FBlock.Bonds.size()) +
                             " bonds, the counts say " + std::to_string(FBonds));
  }

  // A block this layer does not read (S-groups, collections, 3D objects) is kept line by line.
  void KeepBlock(const LogicalLine& Begin) {
    // The end marker follows from the block's name: "BEGIN SGROUP" needs "END SGROUP"; substr(6)
    // drops "BEGIN ".
    const std::string end = "END " + Begin.Text.substr(6);
    std::string kept;
    size_t first = Begin.FirstIndex;
    // Next throws when the CTAB ends before the matching END, so a block never runs past it.
    for (LogicalLine line = Next(); line.Text != end; line = Next()) {
    }
    // Copies the physical lines from BEGIN through END, continuation lines as written, each ended
    // by '\n'; the writer appends them unchanged.
    for (size_t i = first; i < FIndex; ++i) kept.append(FText.Lines[i]).push_back('\n');
    FBlock.V3000Blocks.push_back(std::move(kept));
  }

  const TRecordLines& FText;
  TMolBlock& FBlock;
  // FIndex is the next physical line to read; FAtoms and FBonds come from COUNTS.
  size_t FIndex = 0;
  int32_t FAtoms = 0, FBonds = 0;
  // Filled by ReadAtoms and read by ReadBonds, so the atom block must come before the bond block.
  std::map<int32_t, int32_t> FAtomIndex;
};

}  // namespace

// A reader serves one call; the CTAB's state lives only as long as this call.
size_t ReadV3000(const TRecordLines& Text, size_t CountsIndex, TMolBlock& Block) {
  return V3000Reader(Text, Block).Read(CountsIndex);
}

}  // namespace bex::records
