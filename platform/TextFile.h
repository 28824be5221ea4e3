// Text files with the reading rules the structure readers rely on: whole lines, single
// characters, whitespace-separated numbers, skipping to the next line and an end-of-file test.
// Lines may end in CR LF, LF or a lone CR; the reader counts lines for its error messages.
#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace bex {

/// A text file over a stream it does not own, either for reading or for writing.
class TextFile {
 public:
  /// A text file reading from In (not owned; must outlive the TextFile).
  explicit TextFile(std::istream& In);
  /// A text file writing to Out (not owned; must outlive the TextFile).
  explicit TextFile(std::ostream& Out);
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  /// True when no character is left to read.
  bool Eof();
  /// True at a line end or at the end of the input.
  bool Eoln();
  /// Skips blanks, tabs and line ends; true when nothing else is left to read.
  bool SeekEof();
  /// The next character without taking it (a line end as LF or CR); -1 at the end.
  int PeekChar() { return Peek(); }
  /// The 1-based number of the line the next character belongs to.
  int64_t LineNumber() const { return FLine; }

  /// The rest of the current line without its line end; moves to the start of the next line.
  std::string ReadLine();
  /// As ReadLine, into Line; its storage is reused, so a loop over lines need not allocate.
  void ReadLine(std::string& Line);
  /// As ReadLine, but appends the line to Text.
  void AppendLine(std::string& Text);
  /// As AppendLine, but appends at most Limit characters of the line and drops the rest; false
  /// when the line was longer than that. Bounds the memory an endless line can take.
  bool AppendLine(std::string& Text, size_t Limit);
  /// Moves to the start of the next line, dropping the rest of the current one.
  void SkipLine();
  /// The characters read ahead of the reading position: all that are buffered, and at least
  /// Wanted of them unless the input ends first (the buffer grows to hold them). Lets a caller
  /// cut the input into large pieces without going through it line by line.
  std::string_view Ahead(size_t Wanted = 1);
  /// Moves over the first Count characters of Ahead, which hold Lines line ends.
  void Pass(size_t Count, int64_t Lines);
  /// The next character; a line end of any kind reads as one line feed. At the end of the input
  /// it gives the character 0x1A and stays there.
  char ReadChar();
  /// Skips blanks, tabs and line ends, then converts the characters up to the next blank, tab
  /// or line end. Throws EInOutError naming the line when they are not an int32 or when the
  /// input ends first.
  int32_t ReadInt();
  /// As ReadInt, for a finite decimal real ("12.5", "-3.25", "1e-3").
  double ReadReal();

  /// Writes Text; throws EInOutError when the stream fails.
  void Write(const std::string& Text);
  /// Writes Text and a line feed; throws EInOutError when the stream fails.
  void WriteLn(const std::string& Text = "");

 private:
  int Peek();
  void Advance();
  void ConsumeLineEnd();
  template <typename StopRule>
  bool TakeRun(StopRule Stop, std::string* Into);
  std::string_view ReadToken(const char* What);
  [[noreturn]] void Fail(const std::string& Message) const;

  std::istream* FIn = nullptr;
  std::ostream* FOut = nullptr;
  std::vector<char> FBuffer;
  size_t FPos = 0;
  size_t FLen = 0;
  int64_t FLine = 1;
  std::string FToken;  // a number that ran past the end of the buffer
};

}  // namespace bex
