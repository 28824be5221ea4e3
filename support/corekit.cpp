// Core utility kit: string, stream and file helpers shared by the readers and the search trace.
#include "support/corekit.h"

#include <fstream>

#include "platform/Errors.h"

namespace bex {

// Only the space character counts as blank; tabs stay. Example: "  ab c " gives first 2 and last
// 5, so substr(2, 4) is "ab c". An empty or all-blank text makes first npos and returns "".
std::string StripLTBlanks(const std::string& Text) {
  const size_t first = Text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const size_t last = Text.find_last_not_of(' ');
  return Text.substr(first, last - first + 1);
}

std::string ReadLnStream(std::istream& Stream, bool& EndFlag, int32_t /*Mode*/) {
  using Traits = std::istream::traits_type;
  std::string line;
  std::streambuf* buf = Stream.rdbuf();
  // Bytes are taken straight from the stream buffer, so the stream's own state flags are neither
  // read nor set; a stream without a buffer gives "" and EndFlag true.
  int c = buf ? buf->sbumpc() : Traits::eof();
  while (c != Traits::eof() && c != '\n' && c != '\r') {
    line.push_back(static_cast<char>(c));
    c = buf->sbumpc();
  }
  // A CR directly followed by LF is one line end, so CR LF does not yield an extra empty line; a
  // lone CR ends the line by itself.
  if (c == '\r' && buf->sgetc() == '\n') buf->sbumpc();
  EndFlag = buf == nullptr || buf->sgetc() == Traits::eof();
  return line;
}

void AppendToTextFile(const std::string& FileName, const std::string& Line) {
  // Binary mode writes '\n' unchanged, so the file gets LF line ends on every platform.
  std::ofstream out(FileName, std::ios::app | std::ios::binary);
  if (!out) throw EInOutError("cannot open '" + FileName + "' for appending");
  out << Line << '\n';
  if (!out) throw EInOutError("cannot write to '" + FileName + "'");
}

std::string BoolToStr(bool Value, int32_t Format) {
  if (Format == 1) return Value ? "TRUE" : "FALSE";
  return Value ? "True" : "False";
}

}  // namespace bex
