// Temporary-then-rename output files.
#include "output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "cli.h"

namespace chemdesk_cli {

namespace {

// A new, empty file beside Path that no one else uses; its permissions follow the umask.
std::string CreateTemporaryBeside(const std::string& Path) {
  const std::filesystem::path path(Path);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name =
        (path.parent_path() / ("." + path.filename().string() + ".part" + std::to_string(getpid()) +
                               "-" + std::to_string(attempt)))
            .string();
    const int fd = open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0666);
    if (fd >= 0) {
      close(fd);
      return name;
    }
    if (errno != EEXIST) break;
  }
  throw CommandFailure(Path + ": cannot create (" + std::strerror(errno) + ")");
}

}  // namespace

OutputFile::OutputFile(const std::string& Path)
    : FPath(Path), FTemporary(CreateTemporaryBeside(Path)), FOut(FTemporary, std::ios::binary) {
  if (FOut) return;
  std::remove(FTemporary.c_str());
  throw CommandFailure(Path + ": cannot write");
}

OutputFile::~OutputFile() {
  if (FCommitted) return;
  FOut.close();
  std::remove(FTemporary.c_str());
}

void OutputFile::Commit() {
  FOut.close();
  if (!FOut) throw CommandFailure(FPath + ": cannot write");
  if (std::rename(FTemporary.c_str(), FPath.c_str()) != 0)
    throw CommandFailure(FPath + ": cannot write (" + std::strerror(errno) + ")");
  FCommitted = true;
}

}  // namespace chemdesk_cli
