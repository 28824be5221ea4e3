// Writers of the MDL V2000 formats: the CTab block (with charge and isotope property lines
// so that other programs see what the atom block cannot hold), the molfile and the SD record.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <vector>

#include "chemdata/BEX_CData.h"
#include "ctab/BEX_cstruct.h"
#include "ctab/file_text.h"
#include "ctab/mdl_fields.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"

namespace bex {

namespace {

// AtWeight minus the element's nominal weight, taken modulo 256 as AtWeight is stored.
int32_t MassDifference(const TCTab& Table, int32_t AtIx) {
  const int32_t weight = Table.GetAtWeight(AtIx);
  if (weight == 0) return 0;
  return static_cast<int8_t>(static_cast<uint8_t>(weight - IntAtWeight(Table.GetAtNum(AtIx))));
}

std::string Symbol(uint8_t AtNum) {
  const std::string symbol = CElemSymb(AtNum);
  return symbol.empty() ? "*" : symbol;
}

bool Lists(const TCTab& Table, int32_t AtIx, int32_t Neighbour) {
  for (int k = 1; k <= kMaxConn; ++k)
    if (Table.GetConnTo(AtIx, k) == Neighbour) return true;
  return false;
}

struct BondLine {
  int32_t At1, At2, Type;
};

// Every bond once, from the lower atom's side; a bond that only the higher atom lists is
// written from there. Neighbours outside the table are left out.
std::vector<BondLine> Bonds(const TCTab& Table) {
  std::vector<BondLine> bonds;
  const int32_t n = Table.GetNAtoms();
  for (int32_t i = 1; i <= n; ++i)
    for (int k = 1; k <= kMaxConn; ++k) {
      const int32_t a = Table.GetConnTo(i, k);
      if (a < 1 || a > n || a == i || (a < i && Lists(Table, a, i))) continue;
      bonds.push_back({i, a, Table.GetTypConn(i, k)});
    }
  return bonds;
}

std::string CTabText(const TCTab& Table) {
  const int32_t n = Table.GetNAtoms();
  const std::vector<BondLine> bonds = Bonds(Table);
  std::string text;
  char line[128];
  std::snprintf(line, sizeof line, "%3d%3zu  0  0  0  0  0  0  0  0999 V2000\n", n, bonds.size());
  text += line;
  std::vector<std::pair<int32_t, int32_t>> charges, isotopes;
  for (int32_t i = 1; i <= n; ++i) {
    const uint8_t atNum = Table.GetAtNum(i);
    const int8_t charge = Table.GetCharge(i);
    const int32_t massDiff = MassDifference(Table, i);
    std::snprintf(line, sizeof line, " %-3s%2d%3d  0  0  0  0  0  0  0  0  0  0\n",
                  Symbol(atNum).c_str(), massDiff >= -9 && massDiff <= 99 ? massDiff : 0,
                  mdl::ChargeCode(charge));
    for (int d = 1; d <= 3; ++d) text += mdl::CoordField(Table.GetCoords(i, d));
    text += line;
    if (charge != 0) charges.emplace_back(i, charge);
    // An "M  ISO" line voids every atom-block mass difference, so it lists each atom with one.
    if (massDiff != 0) isotopes.emplace_back(i, Table.GetAtWeight(i));
  }
  for (const BondLine& bond : bonds) {
    std::snprintf(line, sizeof line, "%3d%3d%3d  0  0  0  0\n", bond.At1, bond.At2, bond.Type);
    text += line;
  }
  mdl::AppendPropertyLines(text, "CHG", charges);
  mdl::AppendPropertyLines(text, "ISO", isotopes);
  return text + "M  END\n";
}

bool HasDepth(const TCTab& Table) {
  for (int32_t i = 1; i <= Table.GetNAtoms(); ++i)
    if (Table.GetCoords(i, 3) != 0.0f) return true;
  return false;
}

// Header line 2 in its columns: user initials (2), program (8), date and time (10, left
// blank so that output is reproducible), dimension code (2), scaling and energy (24 blank),
// registry number (6).
std::string MolText(const TCTab& Table, const std::string& User, const std::string& ProgName,
                    int32_t Regnum, const std::string& comment) {
  char program[128];
  std::snprintf(program, sizeof program, "%-2.2s%-8.8s%10s%2s%24s%6d\n", ToFileLine(User).c_str(),
                ToFileLine(ProgName).c_str(), "", HasDepth(Table) ? "3D" : "2D", "", Regnum);
  return ToFileLine(Table.GetStrucName()) + '\n' + program + ToFileLine(comment) + '\n' +
         CTabText(Table);
}

void WriteToStream(std::ostream& OutStream, const std::string& Text) {
  if (!OutStream.write(Text.data(), static_cast<std::streamsize>(Text.size())))
    throw EInOutError("cannot write the output");
}

std::string DataItem(const std::string& Key, const std::string& Value) {
  return "> <" + ToFileLine(Key) + ">\n" + ToFileLine(Value) + "\n\n";
}

}  // namespace

void TCTab::WriteToMDLCTabFile(TextFile& F) const {
  F.Write(CTabText(*this));
}

void TCTab::WriteToMDLCTabStream(std::ostream& OutStream) const {
  WriteToStream(OutStream, CTabText(*this));
}

void TCTab::WriteToMDLMolFile(TextFile& F, const std::string& User, const std::string& ProgName,
                              int32_t Regnum, const std::string& comment) const {
  F.Write(MolText(*this, User, ProgName, Regnum, comment));
}

void TCTab::WriteToMDLMolStream(std::ostream& OutStream, const std::string& User,
                                const std::string& ProgName, int32_t Regnum,
                                const std::string& comment) const {
  WriteToStream(OutStream, MolText(*this, User, ProgName, Regnum, comment));
}

// Property values that are not finite are left out: no reader takes them back.
void TCTab::WriteToMDLSDFile(TextFile& F, const TProps& Props, const std::string& User,
                             const std::string& ProgName, int32_t Regnum,
                             const std::string& comment) const {
  std::string text = MolText(*this, User, ProgName, Regnum, comment);
  if (FCASNr != 0) text += DataItem("CAS_RN", GetCASNr());
  for (const TPropRec& prop : Props)
    if (!prop.ID.empty() && std::isfinite(prop.Par))
      text += DataItem(prop.ID, NumberText(prop.Par));
  F.Write(text + "$$$$\n");
}

}  // namespace bex
