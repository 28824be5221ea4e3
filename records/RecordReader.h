// Reading the records of a structure file or stream in any supported format, told from the name
// or the content, with gzip data inflated on the way; each record comes with its number, the
// line it starts on, the reader's result and a precise error.
#pragma once

#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "records/MolRecord.h"

namespace bex {

/// The format a file name's extension names (.mol, .sdf/.sd, .ctab, .contab/.ctx, .ctabg; a
/// trailing .gz is passed over); nothing for any other name.
std::optional<TRecordFormat> FormatFromName(const std::string& Path);
/// The format the first bytes of a file look like; a molfile when nothing else fits.
TRecordFormat FormatFromContent(std::string_view Head);
/// The format's usual name: "mol", "sdf", "ctab", "contab", "ctabg".
std::string FormatName(TRecordFormat Format);
/// The format named by one of those names (or an extension with its dot); nothing otherwise.
std::optional<TRecordFormat> FormatFromText(std::string_view Name);

/// How a reader reads.
struct TReadOptions {
  /// The format to read, instead of the one the name or the content shows.
  std::optional<TRecordFormat> Format;
  /// Folds explicit hydrogen atoms (plain, uncharged, singly bonded to another element) into
  /// their neighbours, so that a structure of more than 63 atoms with at most 63 others can be
  /// read; the record keeps them and the writers put them back.
  bool FoldHydrogens = false;
};

/// Reads the records of one input in turn: every record of an SD file, every table of a
/// clear-text file, the one structure of a molfile or CTab block.
class TRecordReader {
 public:
  /// Opens Path, or standard input for "-". Throws EInOutError when it cannot be opened.
  explicit TRecordReader(const std::string& Path, const TReadOptions& Options = {});
  /// Reads In, which the caller keeps open; Name (a file name or "") names it in messages and
  /// its extension gives the format.
  explicit TRecordReader(std::istream& In, const TReadOptions& Options = {},
                         const std::string& Name = "");
  ~TRecordReader();
  TRecordReader(const TRecordReader&) = delete;
  TRecordReader& operator=(const TRecordReader&) = delete;

  /// Reads the next record into Record; false when no record is left. A record that cannot be
  /// read comes back with Ok false and Error saying why; the next call goes on after it. Throws
  /// EInOutError when the input itself fails (a damaged gzip stream).
  bool Next(TMolRecord& Record);
  /// Next in two steps, so that the second can run on another thread: NextUnread cuts the next
  /// record from the input (number, first line, text) and Complete reads its structure, as Next
  /// would have. Complete may run on several records at once; clear-text records are read whole
  /// by NextUnread and left as they are by Complete.
  bool NextUnread(TMolRecord& Record);
  void Complete(TMolRecord& Record) const;
  /// The format being read.
  TRecordFormat Format() const;
  /// How messages name the input: the path, or "stdin".
  const std::string& Name() const;

 private:
  class TImpl;
  std::unique_ptr<TImpl> FImpl;
};

}  // namespace bex
