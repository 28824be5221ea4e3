// Molecular formulas: the plain record TFormulaRec and the control TMolForm, which parses,
// prints, weighs and compares a sum formula, enumerates the formulas that fit a mass, and
// shows itself as a small graphic control.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "chemdata/BEX_CData.h"
#include "platform/Controls.h"
#include "platform/FixedArray.h"
#include "platform/Graphics.h"

namespace bex {

/// Capacity of a formula: parts of TMolForm, entries of TFormulaRec, elements of the search.
inline constexpr int32_t kMaxFormParts = 20;

/// One byte per formula entry 1..20.
using TFormPartBytes = TFixedArray<uint8_t, 1, kMaxFormParts>;

/// A formula as three parallel 1-based arrays; entries above FLeng carry no meaning.
struct TFormulaRec {
  int32_t FLeng = 0;     ///< entries in use, 0..20
  TFormPartBytes AtNum;  ///< atomic number of entry k
  TFormPartBytes AtWgt;  ///< mass number of the isotope of entry k
  TFormPartBytes AtCnt;  ///< count of entry k
  /// True when every field agrees, entries above FLeng included.
  bool operator==(const TFormulaRec&) const = default;
};

/// Appends an element to a pair of search bounds as entry FLeng + 1 of HighF (atomic number,
/// mass number, upper count) and of LowF (the same with the lower count); values keep their
/// low 8 bits. False, with nothing changed, when HighF already holds 20 entries.
bool AppendSearchBound(TFormulaRec& LowF, TFormulaRec& HighF, int32_t AtNum, int32_t AtWgt,
                       int32_t LowCount, int32_t HighCount);

/// The atomic mass of one atom of a formula entry (or table atom) of element AtNum whose mass
/// number is stored as the byte AtWgt: the listed isotope whose mass number has these low 8 bits
/// (256Lr is stored as 0), or the element's most abundant isotope when AtWgt is 0. 0.0 when the
/// isotope table lists no such isotope.
double EntryIsotopeMass(int32_t AtNum, uint8_t AtWgt);

/// When the control draws mass numbers: never, only where they differ from the element's
/// nominal weight, or always.
enum TIsotVisib : uint8_t { ivNone, ivSpecial, ivAlways };

/// Horizontal placement of the drawn formula.
enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };

/// One text of the formula picture: top-left corner in pixels, font size in points, characters.
struct TFormulaText {
  int32_t X = 0;     ///< left edge in pixels
  int32_t Y = 0;     ///< top edge in pixels
  int32_t Size = 0;  ///< font size in points
  std::string Text;  ///< the characters drawn
  /// True when position, size and text agree.
  friend bool operator==(const TFormulaText&, const TFormulaText&) = default;
};

/// The texts of a formula picture, left to right, and the pen position after the last one (the
/// pen starts at 1, so the texts cover columns 1..End-1).
struct TFormulaLayout {
  std::vector<TFormulaText> Texts;  ///< symbols, counts and mass numbers, left to right
  int32_t End = 1;                  ///< pen position after the last text
};

class TFormulaSearchCache;

/// One molecular formula of at most 20 parts (element, mass number, count), kept in the
/// order read; the state of the search by mass; and the control that draws the formula.
class TMolForm : public TGraphicControl {
 public:
  /// A new formula holds water, "H2O", as two parts; the control is 120 x 28 pixels.
  explicit TMolForm(TComponent* AOwner = nullptr);
  ~TMolForm() override;
  std::string ClassName() const override { return "TMolForm"; }

  // --- Parsing (parser.cpp) ---

  /// Reads one part of Instring from the 1-based position index; true with the part's atomic
  /// number, mass number and count. False (AtNr = 0) when no element symbol is found there.
  /// index is left on the character that ended the part.
  static bool ScanNextFormPart(const std::string& Instring, int32_t& index, int32_t& AtNr,
                               int32_t& AtWt, int32_t& AtNum);
  /// Replaces the parts by those read from mform, with bracket groups; parsing stops silently
  /// at the first unreadable part or at a 21st part. Refreshes.
  void ScanMolFormula(const std::string& mform);
  /// Replaces the parts by those read from Instring without bracket groups (the first bracket
  /// ends the reading); the text of MolFormula stays. Refreshes.
  void ReadFromString(const std::string& Instring);

  // --- Printing (printer.cpp) ---

  /// The parts, each followed by one blank: "H2 O " in any format but 1, "1H2 16O " in
  /// format 1 (mass numbers). "" when the formula has no parts.
  std::string AsString(int32_t fmt) const;
  /// One part: symbol and count (> 1), with the mass number in front in format 1; "D" for
  /// hydrogen of mass 2. "" unless 1 <= AtNr <= 103 and Count >= 1.
  static std::string ChemElem(int32_t AtNr, int32_t AtWt, int32_t Count, uint8_t fmt);

  // --- Weights (weights.cpp) ---

  /// Sum of mass number times count over the parts; 0 for an empty formula.
  int32_t NominalMolWgt() const;
  /// Sum of the elements' exact weights times count (mass numbers ignored); 0.0 when empty.
  double ExactMolWgt() const;
  /// Sum of the elements' average weights (from GetWeightTable) times count; 0.0 when empty.
  double ChemMolWgt() const;
  /// Sum of each part's isotope mass (EntryIsotopeMass of its atomic and mass number) times
  /// count: 13C weighs 13.003355, D 2.014102. 0.0 when empty, and when a part of count above 0
  /// names an isotope that the isotope table does not list.
  double MonoisotopicMolWgt() const;
  /// The atomic weights ChemMolWgt uses: the element table's own (wtClassic, when new) or the
  /// 2021 standard atomic weights. Setting it does not refresh.
  ///@{
  TWeightTable GetWeightTable() const { return FWeightTable; }
  void SetWeightTable(TWeightTable value) { FWeightTable = value; }
  ///@}

  // --- Comparison (compare.cpp) ---

  /// 0 same composition, 1 this holds the other and more, 2 the other holds this and more,
  /// -1 neither (also when together they hold more than 20 isotopes), -2 when one is empty.
  int32_t CompareTo(const TMolForm& OtherFormula) const;

  // --- Model (molform.cpp) ---

  /// Empties the formula and the MolFormula text. Refreshes.
  void Clear();
  /// Refreshes the control: invalidates it when transparent, else paints at once.
  void ShowIt();

  /// Atomic number, mass number or count of part idx; 0 unless 1 <= idx <= NumAtoms.
  ///@{
  int32_t GetAtNum(int32_t idx) const;
  int32_t GetAtWgt(int32_t idx) const;
  int32_t GetAtCnt(int32_t idx) const;
  ///@}
  /// Stores the atomic number of part idx when idx is a part and value is 1..103; else nothing.
  /// Like the two setters below it does not refresh (ShowIt does).
  void SetAtNum(int32_t idx, int32_t value);
  /// Stores the low 8 bits of value as mass number or count of part idx; nothing when idx is
  /// no part.
  ///@{
  void SetAtWgt(int32_t idx, int32_t value);
  void SetAtCnt(int32_t idx, int32_t value);
  ///@}
  /// Replaces every part by those of Parts (none when Parts is empty), through the setters
  /// above; does not refresh and leaves the MolFormula text as it is.
  void SetParts(const TFormulaRec& Parts);
  /// The number of parts, 0..20.
  int32_t GetNumAtoms() const { return FBFLeng; }
  /// Sets the number of parts when value is 1..20 (parts that reappear keep their values);
  /// does not refresh.
  void SetNumAtoms(int32_t value);
  /// The formula with mass numbers, "1H2 16O ". A part of count 1 does not parse back: the
  /// next part's mass number reads as its count ("12C 1H 16O" gives H16).
  std::string GetMolFormula() const { return AsString(1); }
  /// Keeps text (drawn as typed by ShowAsText) and replaces the parts by those read from it.
  void SetMolFormula(const std::string& text);

  // --- Copying (assign.cpp) ---

  /// Copies the formula, weight table, search state and display settings of another TMolForm
  /// and refreshes; throws EConvertError for a source of any other class.
  void Assign(const TPersistent* Source) override;

  // --- Search by mass (mass_search.cpp) ---

  /// Stores target mass, tolerance and the bounds (HighF names elements, mass numbers and upper
  /// counts; LowF lower counts) and starts the enumeration at the upper counts. Always true.
  bool InitFindFormula(double mass, double tol, const TFormulaRec& LowF, const TFormulaRec& HighF);
  /// True when a next combination of the nominal target mass was found and is now the formula;
  /// false when the enumeration ran out (the next call starts over) or was never initialised.
  bool FindFormulaNominalMass(bool CheckPlausibility);
  /// The same for the exact mass within the tolerance (strictly).
  bool FindFormulaExactMass(bool CheckPlausibility);

  // --- Display settings (display_settings.cpp); setters act only on a change ---

  /// The background colour (clBtnFace when new); setting it paints at once.
  ///@{
  TColor GetColorBkg() const { return FColorBkg; }
  void SetColorBkg(TColor value);
  ///@}
  /// The text colour (black when new); setting it paints at once.
  ///@{
  TColor GetColorTxt() const { return FColorTxt; }
  void SetColorTxt(TColor value);
  ///@}
  /// When mass numbers are drawn (ivSpecial when new); setting it refreshes.
  ///@{
  TIsotVisib GetIsotopeVis() const { return FIsotVis; }
  void SetIsotVis(TIsotVisib value);
  ///@}
  /// Whether the MolFormula text is drawn as typed instead of the parts; setting it refreshes.
  ///@{
  bool GetShowAsText() const { return FShowAsText; }
  void SetShowAsText(bool value);
  ///@}
  /// Whether hydrogen of mass 2 is drawn as "D" (true when new); setting it refreshes.
  ///@{
  bool GetUseDeuterium() const { return FUseDeuterium; }
  void SetUseDeuter(bool value);
  ///@}
  /// The horizontal alignment (taCenter when new); setting it refreshes.
  ///@{
  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  ///@}
  /// Whether only the glyphs are drawn over what lies behind; setting it invalidates when it
  /// becomes transparent, else paints at once.
  ///@{
  bool GetTransparent() const { return FTransparent; }
  void SetTransparent(bool value);
  ///@}

  // --- Painting (paint_layout.cpp, paint.cpp) ---

  /// The texts of the formula as the control draws them in a picture Height pixels high,
  /// measured in Canvas's font: symbols in its size, counts and mass numbers smaller. The
  /// canvas font is left as it was; an empty formula gives no texts.
  TFormulaLayout LayoutFormula(TCanvas& Canvas, int32_t Height) const;
  /// Draws the formula picture of the control's size onto Target in the control's font:
  /// opaque over the background colour, or transparent so that Target shows around the glyphs.
  void DrawPicture(TCanvas& Target) const;
  /// Sets the height from the font and draws the picture on the control's canvas, when the
  /// control is visible or being designed; otherwise does nothing.
  void Paint() override;
  /// Repaints the control over its parent colour (an invisible one shows nothing else) and
  /// writes its picture as a PNG file; false when the control has no pixels (no file is
  /// written) or the file cannot be written.
  bool SavePictureToFile(const std::string& FileName);
  /// The same, written to Out; false when Out fails or the control has no pixels.
  bool SavePictureToStream(std::ostream& Out);

 protected:
  /// Lets Dest (a TMolForm or a base of it) copy this object; else refuses.
  void AssignTo(TPersistent* Dest) const override;

 private:
  bool IsPart(int32_t idx) const { return idx >= 1 && idx <= FBFLeng; }
  void AppendPart(int32_t AtNr, int32_t AtWt, int32_t Count);
  void Refresh();
  bool FindFormulaIntern(bool Nominal, bool CheckPlausibility);

  TAlignment FAlignment = taCenter;
  TColor FColorBkg = clBtnFace;
  TColor FColorTxt = clBlack;
  int32_t FBFLeng = 0;
  TFixedArray<int32_t, 1, kMaxFormParts> FPermutCnt;
  double FMassBForm = 0.0;
  double FTolBForm = 0.05;
  bool FUseDeuterium = true;
  bool FShowAsText = false;
  bool FTransparent = false;
  std::string FFormulStr;
  TFormPartBytes FAtNum;
  TFormPartBytes FAtWgt;
  TFormPartBytes FAtCnt;
  TIsotVisib FIsotVis = ivSpecial;
  TFormulaRec FLowBForm;
  TFormulaRec FHighBForm;
  TWeightTable FWeightTable = wtClassic;
  // Derived from the bounds alone and rebuilt when they change; never copied.
  std::unique_ptr<TFormulaSearchCache> FSearchCache;
};

}  // namespace bex
