// Buffered text-file reading over std::istream: the buffer keeps character-level reading cheap,
// and nothing is sized from the input, so a huge declared count cannot exhaust memory.
#include "platform/TextFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/Errors.h"

namespace bex {

namespace {
constexpr size_t kBufferSize = 1 << 16;
// A number longer than this is not a number; stop before collecting a whole damaged line.
constexpr size_t kMaxToken = 64;
constexpr int kEnd = -1;

bool IsBlank(int c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(int c) { return c == '\n' || c == '\r'; }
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

void TextFile::Advance() { ++FPos; }

void TextFile::ConsumeLineEnd() {
  const int c = Peek();
  if (!IsLineEnd(c)) return;
  Advance();
  if (c == '\r' && Peek() == '\n') Advance();
  ++FLine;
}

bool TextFile::Eof() { return Peek() == kEnd; }

bool TextFile::Eoln() {
  const int c = Peek();
  return c == kEnd || IsLineEnd(c);
}

bool TextFile::SeekEof() {
  for (int c = Peek(); IsBlank(c) || IsLineEnd(c); c = Peek()) {
    if (IsLineEnd(c))
      ConsumeLineEnd();
    else
      Advance();
  }
  return Peek() == kEnd;
}

std::string TextFile::ReadLine() {
  std::string line;
  ReadLine(line);
  return line;
}

void TextFile::ReadLine(std::string& Line) {
  Line.clear();
  // Copy whole runs of the buffer up to the line end rather than character by character.
  while (Peek() != kEnd) {
    const char* first = FBuffer.data() + FPos;
    const char* last = FBuffer.data() + FLen;
    const char* end = std::find_if(first, last, [](char c) { return IsLineEnd(c); });
    Line.append(first, end);
    FPos += static_cast<size_t>(end - first);
    if (end != last) break;
  }
  ConsumeLineEnd();
}

void TextFile::SkipLine() {
  for (int c = Peek(); c != kEnd && !IsLineEnd(c); c = Peek()) Advance();
  ConsumeLineEnd();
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

std::string TextFile::ReadToken(const char* What) {
  if (SeekEof()) Fail(std::string("expected ") + What + ", found the end of the input");
  std::string token;
  for (int c = Peek(); c != kEnd && !IsBlank(c) && !IsLineEnd(c); c = Peek()) {
    if (token.size() == kMaxToken)
      Fail(std::string("expected ") + What + ", found '" + token + "...'");
    token.push_back(static_cast<char>(c));
    Advance();
  }
  return token;
}

int32_t TextFile::ReadInt() {
  const std::string token = ReadToken("an integer");
  const char* first = token.data();
  if (*first == '+' && first[1] != '-') ++first;
  int32_t value = 0;
  const auto [end, error] = std::from_chars(first, token.data() + token.size(), value);
  if (error != std::errc() || end != token.data() + token.size() || first == end)
    Fail("expected an integer, found '" + token + "'");
  return value;
}

double TextFile::ReadReal() {
  const std::string token = ReadToken("a number");
  const char* first = token.data();
  if (*first == '+' && first[1] != '-') ++first;
  double value = 0;
  const auto [end, error] =
      std::from_chars(first, token.data() + token.size(), value, std::chars_format::general);
  if (error != std::errc() || end != token.data() + token.size() || !std::isfinite(value))
    Fail("expected a number, found '" + token + "'");
  return value;
}

void TextFile::Write(const std::string& Text) {
  if (FOut == nullptr || !(*FOut << Text)) Fail("cannot write the output");
}

void TextFile::WriteLn(const std::string& Text) { Write(Text + '\n'); }

void TextFile::Fail(const std::string& Message) const {
  throw EInOutError("line " + std::to_string(FLine) + ": " + Message);
}

}  // namespace bex
