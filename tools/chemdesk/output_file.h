// An output file that appears only when complete: it is written under a temporary name beside
// its place and renamed there by Commit, so a failed or interrupted command never leaves half a
// file behind, and an input is never overwritten.
#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace chemdesk_cli {

class OutputFile {
 public:
  /// Creates the temporary file. Throws CommandFailure (usage) when Path is the same file as
  /// one of Inputs, and CommandFailure when the directory is not writable. A Path that is a
  /// symbolic link is written through: the file it points to is replaced, the link stays. An
  /// existing Path that is no regular file (a device such as /dev/null, a named pipe) is
  /// written into directly, as renaming onto it would replace it.
  explicit OutputFile(const std::string& Path, const std::vector<std::string>& Inputs = {});
  /// Removes the temporary file unless Commit has moved it into place.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  std::ostream& Stream() { return FOut; }
  /// Closes the file and renames it to its path; throws CommandFailure when that fails.
  void Commit();

 private:
  std::string FPath, FTarget, FTemporary;
  std::ofstream FOut;
  bool FCommitted = false;
};

/// A stream that passes what is written on to Sink in large blocks: a file stream hands every
/// write of a kilobyte or more straight to the system, which costs a system call per record.
/// Flushing it (and destroying it) passes on what it holds.
class BlockOStream : public std::ostream {
 public:
  explicit BlockOStream(std::ostream& Sink);
  ~BlockOStream() override;
  BlockOStream(const BlockOStream&) = delete;
  BlockOStream& operator=(const BlockOStream&) = delete;

 private:
  class Buffer;
  std::unique_ptr<Buffer> FBuffer;
};

/// Throws CommandFailure (usage) when Output names the same file as one of Inputs ("-" is
/// never the same file as anything).
void RefuseOutputOntoInput(const std::string& Output, const std::vector<std::string>& Inputs);

}  // namespace chemdesk_cli
