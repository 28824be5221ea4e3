// Temporary-then-rename output files, removed again when the command fails or is interrupted.
#include "output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "cli.h"

namespace chemdesk_cli {

namespace fs = std::filesystem;

namespace {

// The temporary files that exist right now, for the signal handler, which may only call
// async-signal-safe functions: fixed storage and unlink.
constexpr size_t kMaxTemporaries = 4;
constexpr size_t kMaxTemporaryPath = 4096;
std::array<std::array<char, kMaxTemporaryPath>, kMaxTemporaries> gTemporaries{};
std::array<volatile std::sig_atomic_t, kMaxTemporaries> gInUse{};

extern "C" void RemoveTemporariesAndDie(int Signal) {
  for (size_t i = 0; i < kMaxTemporaries; ++i)
    if (gInUse[i]) unlink(gTemporaries[i].data());
  std::signal(Signal, SIG_DFL);
  std::raise(Signal);
}

// Registers Path for removal on SIGINT or SIGTERM (while a slot is free).
void WatchTemporary(const std::string& Path) {
  static const bool installed = [] {
    std::signal(SIGINT, RemoveTemporariesAndDie);
    std::signal(SIGTERM, RemoveTemporariesAndDie);
    return true;
  }();
  (void)installed;
  if (Path.size() >= kMaxTemporaryPath) return;
  for (size_t i = 0; i < kMaxTemporaries; ++i)
    if (!gInUse[i]) {
      std::memcpy(gTemporaries[i].data(), Path.c_str(), Path.size() + 1);
      gInUse[i] = 1;
      return;
    }
}

void UnwatchTemporary(const std::string& Path) {
  for (size_t i = 0; i < kMaxTemporaries; ++i)
    if (gInUse[i] && Path == gTemporaries[i].data()) gInUse[i] = 0;
}

// The file a path finally names: a symbolic link is followed (also when its target does not
// exist yet), so that writing replaces the target and keeps the link.
std::string FollowLinks(const std::string& Path) {
  fs::path path(Path);
  std::error_code error;
  for (int depth = 0; depth < 40 && fs::is_symlink(path, error); ++depth) {
    const fs::path target = fs::read_symlink(path, error);
    if (error) break;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return path.string();
}

// A new, empty file beside Path that no one else uses; its permissions follow the umask.
std::string CreateTemporaryBeside(const std::string& Path, const std::string& Shown) {
  const fs::path path(Path);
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
  throw CommandFailure(Shown + ": cannot create (" + std::strerror(errno) + ")");
}

}  // namespace

class BlockOStream::Buffer : public std::streambuf {
 public:
  explicit Buffer(std::ostream& Sink) : FSink(Sink), FBlock(kBlockSize) {
    setp(FBlock.data(), FBlock.data() + FBlock.size());
  }

 protected:
  int_type overflow(int_type C) override {
    if (!Drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(C, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(C);
      pbump(1);
    }
    return traits_type::not_eof(C);
  }
  int sync() override { return Drain() && FSink.flush() ? 0 : -1; }

 private:
  static constexpr size_t kBlockSize = 1 << 18;

  bool Drain() {
    const std::streamsize held = pptr() - pbase();
    setp(FBlock.data(), FBlock.data() + FBlock.size());
    return held == 0 || FSink.write(FBlock.data(), held);
  }

  std::ostream& FSink;
  std::vector<char> FBlock;
};

BlockOStream::BlockOStream(std::ostream& Sink)
    : std::ostream(nullptr), FBuffer(std::make_unique<Buffer>(Sink)) {
  rdbuf(FBuffer.get());
}

BlockOStream::~BlockOStream() {
  flush();
}

void RefuseOutputOntoInput(const std::string& Output, const std::vector<std::string>& Inputs) {
  if (Output == "-") return;
  for (const std::string& input : Inputs) {
    std::error_code error;
    if (input != "-" && fs::equivalent(input, Output, error))
      throw CommandFailure(Output + ": is also an input (" + input +
                               "); write to another file and rename it afterwards",
                           kUsage);
  }
}

OutputFile::OutputFile(const std::string& Path, const std::vector<std::string>& Inputs)
    : FPath(Path), FTarget(FollowLinks(Path)) {
  RefuseOutputOntoInput(Path, Inputs);
  std::error_code error;
  const fs::file_status existing = fs::status(FTarget, error);
  if (fs::is_directory(existing)) throw CommandFailure(Path + ": is a directory");
  // A device or a named pipe is written into: renaming a file onto it would replace it.
  if (fs::exists(existing) && !fs::is_regular_file(existing)) {
    FOut.open(FTarget, std::ios::binary);
    if (!FOut) throw CommandFailure(Path + ": cannot write");
    return;
  }
  FTemporary = CreateTemporaryBeside(FTarget, Path);
  WatchTemporary(FTemporary);
  // The file is new and empty, so it is opened without truncation: on ext4, truncating a file
  // makes closing it allocate and start writing out every block, some 50 ms per 100 MB spent
  // in the close, after all the work.
  FOut.open(FTemporary, std::ios::binary | std::ios::in | std::ios::out);
  if (!FOut) FOut.open(FTemporary, std::ios::binary);  // a umask that leaves no read permission
  if (FOut) return;
  UnwatchTemporary(FTemporary);
  std::remove(FTemporary.c_str());
  throw CommandFailure(Path + ": cannot write");
}

OutputFile::~OutputFile() {
  if (FCommitted || FTemporary.empty()) return;
  FOut.close();
  std::remove(FTemporary.c_str());
  UnwatchTemporary(FTemporary);
}

void OutputFile::Commit() {
  FOut.close();
  if (!FOut) throw CommandFailure(FPath + ": cannot write");
  FCommitted = FTemporary.empty();
  if (FCommitted) return;
  // A file that is replaced keeps its permissions.
  std::error_code error;
  const fs::file_status existing = fs::status(FTarget, error);
  if (!error && fs::is_regular_file(existing))
    fs::permissions(FTemporary, existing.permissions(), error);
  if (std::rename(FTemporary.c_str(), FTarget.c_str()) != 0)
    throw CommandFailure(FPath + ": cannot write (" + std::strerror(errno) + ")");
  UnwatchTemporary(FTemporary);
  FCommitted = true;
}

}  // namespace chemdesk_cli
