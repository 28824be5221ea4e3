// Parsing of picture options and writing of picture files through temporary files.
#include "picture_output.h"

#include "platform/SvgCanvas.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <string_view>
#include <utility>

#include "cli.h"
#include "output_file.h"
#include "platform/SvgCanvas.h"
#include "platform/VectorImage.h"

namespace chemdesk_cli {

namespace {

// The largest side, in pixels or page units, that ParsePictureSize accepts.
constexpr int32_t kMaxSide = 16384;

std::string Lower(std::string Text) {
  // Each char is passed as unsigned char, because std::tolower on a negative char value is
  // undefined.
  std::transform(Text.begin(), Text.end(), Text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return Text;
}

// Named colours as 0x00BBGGRR.
constexpr std::array<std::pair<std::string_view, bex::TColor>, 14> kColorNames = {{
    {"black", bex::clBlack},
    {"white", bex::clWhite},
    {"red", bex::clRed},
    {"green", bex::clGreen},
    {"blue", bex::clBlue},
    {"maroon", bex::clMaroon},
    {"gray", bex::clGray},
    {"grey", bex::clGray},
    {"silver", bex::clSilver},
    {"navy", 0x800000},
    {"teal", 0x808000},
    {"purple", 0x800080},
    {"orange", 0x00A5FF},
    {"btnface", bex::clBtnFace},
}};

}  // namespace

PictureFormat PictureFormatFromName(const std::string& Path, bool CairoSvg) {
  // Extensions match in any case, so "Mol.PNG" gives kPng; a name with no extension gives an empty
  // string and falls through to the throw.
  const std::string extension = Lower(std::filesystem::path(Path).extension().string());
  if (extension == ".png") return PictureFormat::kPng;
  if (extension == ".svg") return CairoSvg ? PictureFormat::kCairoSvg : PictureFormat::kSvg;
  if (extension == ".pdf") return PictureFormat::kPdf;
  throw CommandFailure(Path + ": the picture name must end in .png, .svg or .pdf", kUsage);
}

PictureSize ParsePictureSize(const std::string& Text, const std::string& What) {
  // The text is lowered so that "300X200" is accepted too; the position is then used on the
  // original Text, which has the same length.
  const size_t x = Lower(Text).find('x');
  if (x == std::string::npos)
    throw CommandFailure(What + " must be WIDTHxHEIGHT, not '" + Text + "'", kUsage);
  // For "300x200", the text before the x gives a width of 300 and the text after it gives a height
  // of 200.
  const PictureSize size{ParseIntArgument(Text.substr(0, x), What + " width"),
                         ParseIntArgument(Text.substr(x + 1), What + " height")};
  if (size.width < 1 || size.height < 1 || size.width > kMaxSide || size.height > kMaxSide)
    throw CommandFailure(
        What + " sides must be 1.." + std::to_string(kMaxSide) + ", not '" + Text + "'", kUsage);
  return size;
}

bex::TColor ParseColor(const std::string& Text, const std::string& What) {
  const std::string name = Lower(Text);
  // Names are tried first and match in any case, so "Grey" and "GRAY" both give clGray.
  for (const auto& [colorName, color] : kColorNames)
    if (name == colorName) return color;
  // The hex form is exactly '#' followed by six hex digits; "#FFF" and "FF8000" are refused.
  const bool hex = name.size() == 7 && name[0] == '#' &&
                   std::all_of(name.begin() + 1, name.end(),
                               [](unsigned char c) { return std::isxdigit(c) != 0; });
  if (!hex)
    throw CommandFailure(What + " must be #RRGGBB or a colour name, not '" + Text + "'", kUsage);
  const auto rgb = static_cast<bex::TColor>(std::stoul(name.substr(1), nullptr, 16));
  // The value read as 0xRRGGBB has its red and blue bytes swapped into the 0x00BBGGRR order of the
  // table: "#FF8000" reads as 0xFF8000 and becomes 0x0080FF.
  return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

void ParseFont(const std::string& Text, bex::TFont& Font) {
  // The last colon splits the text, so "A:B:12" gives the name "A:B" and the size 12; a colon at
  // position 0 would leave an empty name.
  const size_t colon = Text.rfind(':');
  if (colon == std::string::npos || colon == 0)
    throw CommandFailure("--font must be NAME:SIZE, not '" + Text + "'", kUsage);
  const int size = ParseIntArgument(Text.substr(colon + 1), "the --font size");
  if (size < 1 || size > 200)
    throw CommandFailure("the --font size must be 1..200 points, not " + std::to_string(size),
                         kUsage);
  // Font is changed only after both parts have passed their checks, so a refused text leaves it
  // untouched.
  Font.SetName(Text.substr(0, colon));
  Font.SetSize(size);
}

// Unlike colours and extensions, mode names match only in lower case.
bex::TCGDispMode ParseDisplayMode(const std::string& Text) {
  if (Text == "skeleton") return bex::dmSkeleton;
  if (Text == "hetero") return bex::dmHeteroOnly;
  if (Text == "all") return bex::dmAllAtoms;
  if (Text == "numbers") return bex::dmNumbers;
  throw CommandFailure("--mode must be skeleton, hetero, all or numbers, not '" + Text + "'",
                       kUsage);
}

void SavePng(const bex::TBitmap& Bitmap, const std::string& Path) {
  OutputFile output(Path);
  if (!Bitmap.SaveToStream(output.Stream())) throw CommandFailure(Path + ": cannot write");
  // If the write fails, the throw skips Commit, and the OutputFile destructor removes the
  // temporary file.
  output.Commit();
}

void SaveVectorPicture(const std::string& Path, PictureFormat Format, PictureSize Size,
                       const std::function<void(bex::TCanvas&)>& Draw) {
  OutputFile output(Path);
  // The own SVG canvas is drawn completely and then written out; the other formats draw through
  // TVectorImage onto the output stream and are closed by Finish.
  if (Format == PictureFormat::kSvg) {
    bex::TSvgCanvas canvas(Size.width, Size.height);
    Draw(canvas);
    if (!canvas.WriteTo(output.Stream())) throw CommandFailure(Path + ": cannot write");
  } else {
    bex::TVectorImage image(output.Stream(),
                            Format == PictureFormat::kPdf ? bex::vfPdf : bex::vfSvg, Size.width,
                            Size.height);
    Draw(image.GetCanvas());
    if (!image.Finish()) throw CommandFailure(Path + ": cannot write");
  }
  // The picture is renamed into place only after drawing and writing have both succeeded.
  output.Commit();
}

}  // namespace chemdesk_cli
