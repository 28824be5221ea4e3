// An output file that appears only when complete: it is written under a temporary name beside
// its place and renamed there by Commit, so a failed command never leaves half a file behind.
#pragma once

#include <fstream>
#include <string>

namespace chemdesk_cli {

class OutputFile {
 public:
  /// Creates the temporary file; throws CommandFailure when the directory is not writable.
  explicit OutputFile(const std::string& Path);
  /// Removes the temporary file unless Commit has moved it into place.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  std::ostream& Stream() { return FOut; }
  /// Closes the file and renames it to its path; throws CommandFailure when that fails.
  void Commit();

 private:
  std::string FPath, FTemporary;
  std::ofstream FOut;
  bool FCommitted = false;
};

}  // namespace chemdesk_cli
