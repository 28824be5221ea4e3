// Buffered text-file reading over std::istream: the buffer keeps character-level reading cheap,
// and nothing is sized from the input, so a huge declared count cannot exhaust memory.
#include "platform/TextFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/Errors.h"
#include "platform/NumberParse.h"

namespace bex {

namespace {
constexpr size_t kBufferSize = 1 << 16;
// A number longer than this is not a number; stop before collecting a whole damaged line.
constexpr size_t kMaxToken = 64;
constexpr int kEnd = -1;

bool IsBlank(int c) {
  return c == ' ' || c == '\t';
}
bool IsLineEnd(int c) {
  return c == '\n' || c == '\r';
}
// The same as function objects, so that the scanning loops inline them.
constexpr auto kLineEnd = [](int c) { return IsLineEnd(c); };
constexpr auto kSeparator = [](int c) { return IsBlank(c) || IsLineEnd(c); };

// The first character of [First, Last) that Stop accepts, or Last.
template <typename StopRule>
const char* RunEnd(StopRule Stop, const char* First, const char* Last) {
  return std::find_if(First, Last, [Stop](char c) { return Stop(static_cast<unsigned char>(c)); });
}

// Line ends are looked for with memchr, which scans many bytes at a time: whole lines are what
// the structure readers read most.
template <>
const char* RunEnd(decltype(kLineEnd), const char* First, const char* Last) {
  const auto find = [Last](const char* From, char C) {
    const void* at = std::memchr(From, C, static_cast<size_t>(Last - From));
    return at == nullptr ? Last : static_cast<const char*>(at);
  };
  const char* feed = find(First, '\n');
  const char* ret =
      static_cast<const char*>(std::memchr(First, '\r', static_cast<size_t>(feed - First)));
  return ret == nullptr ? feed : ret;
}
}  // namespace

TextFile::TextFile(std::istream& In) : FIn(&In), FBuffer(kBufferSize) {}

TextFile::TextFile(std::ostream& Out) : FOut(&Out) {}

int TextFile::Peek() {
  if (FPos == FLen) {
    if (FIn == nullptr) return kEnd;
    FIn->read(FBuffer.data(), static_cast<std::streamsize>(FBuffer.size()));
    FLen = static_cast<size_t>(FIn->gcount());
    FPos = 0;
    if (FLen == 0) return kEnd;
  }
  return static_cast<unsigned char>(FBuffer[FPos]);
}

void TextFile::Advance() {
  ++FPos;
}

void TextFile::ConsumeLineEnd() {
  const int c = Peek();
  if (!IsLineEnd(c)) return;
  Advance();
  if (c == '\r' && Peek() == '\n') Advance();
  ++FLine;
}

bool TextFile::Eof() {
  return Peek() == kEnd;
}

bool TextFile::Eoln() {
  const int c = Peek();
  return c == kEnd || IsLineEnd(c);
}

// Moves over the buffered characters up to the first one that Stop accepts, appending them to
// Into unless it is null; true when such a character was found before the buffer's end.
// Working on whole runs of the buffer keeps line and number reading cheap.
template <typename StopRule>
bool TextFile::TakeRun(StopRule Stop, std::string* Into) {
  const char* first = FBuffer.data() + FPos;
  const char* last = FBuffer.data() + FLen;
  const char* end = RunEnd(Stop, first, last);
  if (Into != nullptr) Into->append(first, end);
  FPos += static_cast<size_t>(end - first);
  return end != last;
}

bool TextFile::SeekEof() {
  while (Peek() != kEnd) {
    const char* at = FBuffer.data() + FPos;
    const char* last = FBuffer.data() + FLen;
    while (at != last && IsBlank(*at)) ++at;
    FPos = static_cast<size_t>(at - FBuffer.data());
    if (at == last) continue;  // the blanks ran to the buffer's end: refill
    if (!IsLineEnd(*at)) return false;
    ConsumeLineEnd();
  }
  return true;
}

std::string TextFile::ReadLine() {
  std::string line;
  ReadLine(line);
  return line;
}

void TextFile::ReadLine(std::string& Line) {
  Line.clear();
  AppendLine(Line);
}

void TextFile::AppendLine(std::string& Text) {
  while (Peek() != kEnd && !TakeRun(kLineEnd, &Text)) {
  }
  ConsumeLineEnd();
}

bool TextFile::AppendLine(std::string& Text, size_t Limit) {
  const size_t start = Text.size();
  while (Peek() != kEnd && Text.size() - start <= Limit && !TakeRun(kLineEnd, &Text)) {
  }
  if (Text.size() - start <= Limit) {
    ConsumeLineEnd();
    return true;
  }
  Text.resize(start + Limit);
  SkipLine();
  return false;
}

void TextFile::SkipLine() {
  while (Peek() != kEnd && !TakeRun(kLineEnd, nullptr)) {
  }
  ConsumeLineEnd();
}

std::string_view TextFile::Ahead(size_t Wanted) {
  if (FIn != nullptr && FLen - FPos < Wanted) {
    std::memmove(FBuffer.data(), FBuffer.data() + FPos, FLen - FPos);
    FLen -= FPos;
    FPos = 0;
    if (FBuffer.size() < Wanted) FBuffer.resize(Wanted);
    FIn->read(FBuffer.data() + FLen, static_cast<std::streamsize>(FBuffer.size() - FLen));
    FLen += static_cast<size_t>(FIn->gcount());
  }
  return {FBuffer.data() + FPos, FLen - FPos};
}

void TextFile::Pass(size_t Count, int64_t Lines) {
  FPos += std::min(Count, FLen - FPos);
  FLine += Lines;
}

char TextFile::ReadChar() {
  const int c = Peek();
  if (c == kEnd) return '\x1A';
  if (IsLineEnd(c)) {
    ConsumeLineEnd();
    return '\n';
  }
  Advance();
  return static_cast<char>(c);
}

std::string_view TextFile::ReadToken(const char* What) {
  if (SeekEof()) Fail(std::string("expected ") + What + ", found the end of the input");
  // A token inside the buffer is used where it stands; only one that runs past the buffer's
  // end is collected.
  const char* first = FBuffer.data() + FPos;
  const bool complete = TakeRun(kSeparator, nullptr);
  std::string_view token(first, static_cast<size_t>(FBuffer.data() + FPos - first));
  if (!complete) {
    FToken.assign(token);
    while (FToken.size() <= kMaxToken && Peek() != kEnd && !TakeRun(kSeparator, &FToken)) {
    }
    token = FToken;
  }
  if (token.size() > kMaxToken)
    Fail(std::string("expected ") + What + ", found '" + std::string(token.substr(0, kMaxToken)) +
         "...'");
  return token;
}

int32_t TextFile::ReadInt() {
  const std::string_view token = ReadToken("an integer");
  const std::optional<int32_t> value = ParseInt(token);
  if (!value) Fail("expected an integer, found '" + std::string(token) + "'");
  return *value;
}

double TextFile::ReadReal() {
  const std::string_view token = ReadToken("a number");
  const std::optional<double> value = ParseReal(token);
  if (!value) Fail("expected a number, found '" + std::string(token) + "'");
  return *value;
}

void TextFile::Write(const std::string& Text) {
  if (FOut == nullptr || !(*FOut << Text)) Fail("cannot write the output");
}

void TextFile::WriteLn(const std::string& Text) {
  Write(Text + '\n');
}

void TextFile::Fail(const std::string& Message) const {
  throw EInOutError("line " + std::to_string(FLine) + ": " + Message);
}

}  // namespace bex
