// The structure display: TChemGraph, a graphic control that owns one connection table and draws
// it as a two-dimensional diagram (bonds as lines, labels with implicit hydrogens and charges),
// fitted into its client area with a frame, and into any box of any canvas.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "ctab/BEX_cstruct.h"
#include "platform/Canvas.h"
#include "platform/Controls.h"
#include "platform/FixedArray.h"
#include "platform/Graphics.h"
#include "support/corekit.h"

namespace bex {

/// Which atoms get labels: charged and unbonded ones only, every atom but plain carbon, every
/// atom, or every atom by its index number.
enum TCGDispMode : uint8_t { dmSkeleton, dmHeteroOnly, dmAllAtoms, dmNumbers };

/// The sides of the clip rectangle, in canvas pixels.
enum TDirection : uint8_t { diLeft, diTop, diRight, diBottom };

/// The handler of OnMoveOverStruct: the atom nearest to the pointer, its distance and the
/// pointer, all in structure coordinates.
using TMoveOverStructEvent =
    std::function<void(TObject* Sender, int32_t ClosestAtom, double Dist, TShiftState Shift,
                       double rMousePosX, double rMousePosY)>;

/// Structure point (x, y) -> pixel (Round(x * Scale + XOffset), Round(y * Scale + YOffset)), or
/// with the y axis drawn upward (TChemGraph::SetYAxisUp) Round(-y * Scale + YOffset).
struct TTransForm {
  double Scale = 1.0;    ///< pixels per structure unit
  double XOffset = 0.0;  ///< pixel x of structure x = 0
  double YOffset = 0.0;  ///< pixel y of structure y = 0
  /// True when all three values agree.
  friend bool operator==(const TTransForm&, const TTransForm&) = default;
};

/// A transform that fits the structure into a box, and the label font size that goes with it.
struct TFitResult {
  TTransForm Transform;  ///< structure to pixels
  int32_t FontSize = 8;  ///< label size in points, 8..20
};

/// How a single bond shows its stereo, with the codes of V2000 bond lines: plain, a solid wedge
/// (up, towards the viewer), a wavy line (either) or a hashed wedge (down). A wedge is narrow at
/// the bond's first atom, the stereo centre.
enum TBondStereo : uint8_t { bstNone = 0, bstUp = 1, bstEither = 4, bstDown = 6 };

/// The stereo bonds of a drawing: the bond from the first to the second atom of the key.
using TBondStereoMap = std::map<std::pair<int32_t, int32_t>, TBondStereo>;

// Bits of an atom's AtDispAtb word.
inline constexpr uint32_t kDispColorMask = 0x00FFFFFF;    ///< AtDispAtb: own label colour
inline constexpr uint32_t kDispAttribMask = 0x70000000;   ///< AtDispAtb: bold, inverse, italic
inline constexpr uint32_t kDispUseMolColor = 0x80000000;  ///< AtDispAtb: structure colour label
inline constexpr int kDispAttribShift = 28;  ///< AtDispAtb: bit position of the attributes

/// The structure control: a graphic control that owns one connection table, draws it as a
/// diagram fitted into its client area and repaints whenever the table or a property changes.
class TChemGraph : public TGraphicControl {
 public:
  /// A 300 x 200 control showing a new, empty table; nothing is painted while it is built.
  explicit TChemGraph(TComponent* AOwner = nullptr);
  ~TChemGraph() override;
  std::string ClassName() const override { return "TChemGraph"; }

  /// The displayed table, owned by the control; its changes repaint the control.
  std::unique_ptr<TCTab> Structure;

  // --- Control and properties (chemgraph.cpp); setters act and repaint only on a change ---

  /// The background colour (clBtnFace when new).
  ///@{
  TColor GetColorBkg() const { return FColorBakG; }
  void SetColorBakG(TColor Value);
  ///@}
  /// The colour scheme of the frame; setting it also picks the grey and light frame colours.
  ///@{
  TColorScheme GetColorScheme() const { return FColorScheme; }
  void SetColorScheme(TColorScheme Value);
  ///@}
  /// The colour of bonds and labels (clMaroon when new).
  ///@{
  TColor GetColorStructure() const { return FMolColor; }
  void SetMolColor(TColor Value);
  ///@}
  /// Which atoms get labels (dmSkeleton when new).
  ///@{
  TCGDispMode GetDisplayMode() const { return FDispMode; }
  void SetDispMode(TCGDispMode Value);
  ///@}
  /// The look of the frame (fsRaised when new).
  ///@{
  TFrameStyle GetFrameStyle() const { return FFrameStyle; }
  void SetFrameStyle(TFrameStyle Value);
  ///@}
  /// The upper limit in pixels of the drawn mean bond length (30 when new); 0 or less: no limit.
  ///@{
  int32_t GetMaxBondLeng() const { return FMaxBondLeng; }
  void SetMaxbondleng(int32_t Value);
  ///@}
  /// True: coordinates are drawn as pixels, without fitting.
  ///@{
  bool GetDrawUnscaled() const { return FDrawAsIs; }
  void SetDrawAsIs(bool Value);
  ///@}
  /// True: structure y grows upward on the canvas, as in MDL files and most drawing programs;
  /// false when new: y grows downward. Applies to every drawing, unscaled ones too; the table's
  /// coordinates are not touched.
  ///@{
  bool GetYAxisUp() const { return FYAxisUp; }
  void SetYAxisUp(bool Value);
  ///@}
  /// The stereo drawing of the single bond From-To, narrow at From; bstNone when new. Bonds
  /// without a stereo code, and bonds of other orders, are drawn as before.
  ///@{
  TBondStereo GetBondStereo(int32_t From, int32_t To) const;
  void SetBondStereo(int32_t From, int32_t To, TBondStereo Value);
  const TBondStereoMap& GetBondStereos() const { return FBondStereo; }
  /// Replaces every stereo code at once (one repaint); an empty map draws plain bonds only.
  void SetBondStereos(TBondStereoMap Value);
  ///@}
  /// True: painting is off. Setting it back to false paints once.
  ///@{
  bool GetSuppressPaint() const { return FSuppressPaint; }
  void SetSuppressPaint(bool Value);
  ///@}
  /// The handler that MoveOverStruct calls; empty by default.
  ///@{
  const TMoveOverStructEvent& GetOnMoveOverStruct() const { return FOnMMvInChart; }
  void SetOnMoveOverStruct(TMoveOverStructEvent Value) { FOnMMvInChart = std::move(Value); }
  ///@}
  /// A side of the clip rectangle used by clipped drawing (0, 0, 800, 600 when new); storing
  /// does not repaint.
  ///@{
  int32_t GetClipBoundary(TDirection ix) const;
  void SetClipBoundary(TDirection ix, int32_t ClipVal);
  ///@}
  /// The dark, grey and light frame line colours of the current scheme.
  ///@{
  TColor GetColBlackLine() const { return FColBlackLine; }
  TColor GetColGrayLine() const { return FColGrayLine; }
  TColor GetColWhiteLine() const { return FColWhiteLine; }
  ///@}
  /// The transform of the most recent drawing (a paint or ShowMoleculeInABox).
  const TTransForm& GetTransForm() const { return FTransForm; }

  /// The handler installed on Structure: paints.
  void StructureHasChanged(TObject* Sender);

  // --- Painting (paint.cpp) ---

  /// Paints the control onto its surface through an off-screen bitmap; does nothing while
  /// painting is suppressed, or when the control is hidden outside a form designer.
  void Paint() override;
  /// The whole picture of the control (background, frame, structure or "no structure loaded")
  /// drawn onto Canvas, which is taken to be Width x Height pixels.
  void PaintOn(TCanvas& Canvas);
  /// The transform that fits the structure into a box BoxWidth x BoxHeight centred at
  /// (CenterX, CenterY) with the mean bond at most MaxBond pixels (no limit when MaxBond <= 0).
  TFitResult FitTransform(int32_t BoxWidth, int32_t BoxHeight, int32_t CenterX, int32_t CenterY,
                          int32_t MaxBond) const;

  // --- Molecule drawing (draw_molecule.cpp, draw_bonds.cpp, labels.cpp) ---

  /// Stores the transform and draws every bond, then the labels, onto Canvas in its font name
  /// and size. The canvas pen, brush and font colour are restored afterwards.
  void DrawMolRaw(TCGDispMode DispMode, double Scale, double XOffset, double YOffset, bool Clip,
                  TCanvas& Canvas);
  /// Draws the structure fitted into the box from (llx, lly), its top-left corner, to (urx, ury)
  /// on Canvas in "Courier New", the mean bond at most MaxBondLeng pixels. An empty table draws
  /// nothing but still sets the box's transform and the fitted font. The box is cut to the
  /// range of drawn pixels, +-(2^30 - 1).
  void ShowMoleculeInABox(TCanvas& Canvas, TCGDispMode DispMode, int32_t llx, int32_t lly,
                          int32_t urx, int32_t ury, int32_t MaxBondLeng);
  /// The label of the atom (symbol, implicit hydrogens, charge) in Text; returns its length in
  /// characters. An atom outside the table gives an empty text and 0.
  int32_t ConstructElemSymb(int32_t AtIx, std::string& Text) const;
  /// Pulls the ends of a line back out of label boxes of half-widths a1/a2 and half-heights
  /// b1/b2 around them. Returns false when the pulled ends crossed or met (the labels overlap
  /// and nothing of the line is left to draw).
  static bool ShortenLine(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2, int32_t a1,
                          int32_t b1, int32_t a2, int32_t b2);

  // --- Per-atom attributes (atom_attributes.cpp) ---

  /// The atom's own label colour; 0 outside the table.
  TColor GetAtColor(int32_t AtIx) const;
  /// Gives the atom its own label colour (the low 24 bits of value), keeping its attributes;
  /// nothing outside the table.
  void SetAtColor(int32_t AtIx, TColor value);
  /// The atom's label attributes: 1 bold, 2 inverse, 4 italic, and sums; 0 outside the table.
  uint8_t GetVisAttrib(int32_t AtIx) const;
  /// Sets the attributes from bits 0..2 of value; bit 3 returns the label to the structure
  /// colour. Nothing outside the table.
  void SetVisAttrib(int32_t AtIx, uint8_t value);

  // --- Pointer interaction (pointer.cpp) ---

  /// Handles a mouse move: OnMouseMove first, then MoveOverStruct with the atom nearest to the
  /// pointer, its distance and the pointer in structure coordinates (through the transform of
  /// the last drawing). A stored scale of 0 reports atom 0, uc_MaxDouble and the point (0, 0).
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  /// Calls OnMoveOverStruct with this control as sender, when a handler is set.
  void MoveOverStruct(int32_t ClosestAtom, double Dist, TShiftState Shift, double rMousePosX,
                      double rMousePosY);
  /// Ring gets the ring next to the structure point (x, y): the one shortest ring of the
  /// nearest atom, or among the rings of the six nearest atoms the one whose atoms lie closest.
  /// Size 0 when the nearest atom is in no ring or the table is empty. Clears every AtFlag.
  void FindRingNextToCursor(float x, float y, RingType& Ring);
  /// ChainAtoms gets the unbranched chain through the atom with at most two bonds nearest to
  /// (x, y), from end to end (both ends included, the end with the smaller x first); returns
  /// its length. A ring of two-bond atoms gives the ring once. 0 and an empty list when no
  /// atom has at most two bonds.
  int32_t FindChainNexttoCursor(float x, float y, AtListType& ChainAtoms) const;

  // --- Layout relaxation (layout_optimize.cpp) ---

  /// Moves atoms at random (shared generator) and keeps each move that does not lower
  /// ShapeScore, 100 trials per atom. Nothing moves for an empty table or IdealDist < 0.
  void OptimizeMolShape(int32_t IdealDist);
  /// The layout score, larger is better: distances between unbonded atoms count up, bonds off
  /// IdealDist and 120-degree neighbour pairs off 1.732 * IdealDist count down. 0 for no atoms.
  double ShapeScore(double IdealDist) const;

 private:
  void DrawFrame(TCanvas& Canvas, int32_t W, int32_t H) const;
  void DrawContent(TCanvas& Canvas, int32_t W, int32_t H);
  void DrawConnections(int32_t AtIx, TCGDispMode Mode, bool Clip, TCanvas& Canvas) const;
  void DrawBond(TPoint P1, TPoint P2, uint8_t Type, int32_t L1, int32_t L2, int32_t Unit, bool Clip,
                TCanvas& Canvas) const;
  TBondStereo StereoOf(int32_t AtIx, int32_t Nb, bool& NarrowAtNb) const;
  static void DrawStereoBond(TPoint Narrow, TPoint Wide, TBondStereo Stereo, int32_t Unit,
                             TCanvas& Canvas);
  double YSign() const { return FYAxisUp ? -1.0 : 1.0; }
  void DispElemSymb(int32_t AtIx, TCGDispMode Mode, bool Clip, TCanvas& Canvas) const;
  int32_t LabelLength(int32_t AtIx, TCGDispMode Mode) const;
  TPoint AtomPixel(int32_t AtIx) const { return AtomPixel(AtIx, FTransForm); }
  TPoint AtomPixel(int32_t AtIx, const TTransForm& Transform) const;
  bool IsLabelled(int32_t AtIx, TCGDispMode DispMode) const;
  std::string LabelText(int32_t AtIx, TCGDispMode DispMode) const;
  TPoint LabelOverhang(const TCanvas& Canvas, const TTransForm& Transform, TCGDispMode DispMode,
                       const TRect& Limit) const;
  TFitResult FitWithLabels(TCanvas& Canvas, TRect Box, int32_t MaxBond, TCGDispMode DispMode,
                           const TRect& Limit) const;
  TPoint ClipPoint(TPoint P) const;
  void StoreDispAtb(int32_t AtIx, uint32_t Value);
  template <typename T>
  void Store(T& Field, T Value);

  TColor FColorBakG = clBtnFace;
  TColor FMolColor = clMaroon;
  TColor FColBlackLine = clBlack;
  TColor FColGrayLine = clGray;
  TColor FColWhiteLine = clWhite;
  TColorScheme FColorScheme = csClassic;
  TTransForm FTransForm;
  int32_t FMaxBondLeng = 30;
  TMoveOverStructEvent FOnMMvInChart;
  TFrameStyle FFrameStyle = fsRaised;
  TFixedArray<int32_t, diLeft, diBottom> FClipBounds;
  TCGDispMode FDispMode = dmSkeleton;
  bool FSuppressPaint = true;
  bool FDrawAsIs = false;
  bool FYAxisUp = false;
  TBondStereoMap FBondStereo;
};

}  // namespace bex
