// Core utility kit: blank stripping, stream line reading, appending to text files, Boolean
// texts, growable arrays, the colour-scheme and frame-style types and a largest-double constant.
#pragma once

#include <cstdint>
#include <istream>
#include <limits>
#include <string>
#include <vector>

namespace bex {

/// Growable arrays of integers and of doubles, indexed from 0.
///@{
using TIntArray = std::vector<int32_t>;
using TDoubleArray = std::vector<double>;
///@}

/// Colour schemes of the display frame; only ordinal 0 is told apart from the others.
enum TColorScheme : uint8_t { csClassic, csSystem };

/// Frame looks of the display control, ordinals 0..5.
enum TFrameStyle : uint8_t { fsNone, fsSingle, fsSunken, fsRaised, fsLightTwoTone, fsGreyTwoTone };

/// Start value of minimum searches: larger than any finite distance.
inline constexpr double uc_MaxDouble = std::numeric_limits<double>::max();

/// Text without its leading and trailing blanks (the space character only); inner part kept.
std::string StripLTBlanks(const std::string& Text);

/// The next line of Stream without its line end (CR LF, LF or a lone CR), each byte one
/// character; the stream is left at the start of the following line. EndFlag becomes true
/// when no byte remains after this line. With no byte left it returns "" and sets EndFlag.
/// Mode is reserved and always 0.
std::string ReadLnStream(std::istream& Stream, bool& EndFlag, int32_t Mode = 0);

/// Appends Line and a line end to the named file, creating it when missing;
/// throws EInOutError when the file cannot be opened or written.
void AppendToTextFile(const std::string& FileName, const std::string& Line);

/// "TRUE"/"FALSE" for Format 1, "True"/"False" for any other format.
std::string BoolToStr(bool Value, int32_t Format);

}  // namespace bex
