// zlib behind the gzip buffers: inflate with gzip header detection, member after member, and an
// end of input that must be the end of a member; deflate with a gzip header.
#include <zlib.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/Errors.h"
#include "records/GzipStream.h"

namespace bex {

namespace {

constexpr size_t kChunk = 1 << 16;

bool StartsGzip(const char* Data, size_t Length) {
  return Length >= 2 && static_cast<unsigned char>(Data[0]) == 0x1f &&
         static_cast<unsigned char>(Data[1]) == 0x8b;
}

}  // namespace

// Raw bytes come from the source in chunks; gzip data is inflated into the output buffer,
// anything else is handed on as it is.
class TInflatingBuffer::TInflater {
 public:
  TInflater(std::streambuf& Source, std::string Name) : FSource(Source), FName(std::move(Name)) {}
  ~TInflater() {
    if (FStarted) inflateEnd(&FZip);
  }

  // Fills Out with the next bytes; returns how many (0 at the end of the data).
  size_t Fill(std::vector<char>& Out) {
    if (!FDecided) Decide();
    if (!FCompressed) return FillRaw(Out);
    return FillInflated(Out);
  }
  bool Compressed() {
    if (!FDecided) Decide();
    return FCompressed;
  }
  std::vector<char>& Output() { return FOut; }
  // Plain data straight from the source into Into, the bytes read to decide first; 0 at the end.
  size_t ReadPlain(char* Into, size_t Count) {
    if (FRawPos == FRawLen)
      return static_cast<size_t>(FSource.sgetn(Into, static_cast<std::streamsize>(Count)));
    const size_t length = std::min(Count, FRawLen - FRawPos);
    std::copy_n(FRaw.begin() + static_cast<std::ptrdiff_t>(FRawPos), length, Into);
    FRawPos += length;
    return length;
  }

 private:
  void Decide() {
    FDecided = true;
    ReadRaw();
    FCompressed = StartsGzip(FRaw.data() + FRawPos, FRawLen - FRawPos);
    if (!FCompressed) return;
    // 15 + 16: a gzip header, whose checksum zlib checks at the member's end.
    if (inflateInit2(&FZip, 15 + 16) != Z_OK) Fail("cannot start inflating");
    FStarted = true;
  }

  void ReadRaw() {
    FRawLen = static_cast<size_t>(FSource.sgetn(FRaw.data(), static_cast<std::streamsize>(kChunk)));
    FRawPos = 0;
  }

  size_t FillRaw(std::vector<char>& Out) {
    if (FRawPos == FRawLen) ReadRaw();
    const size_t length = FRawLen - FRawPos;
    std::copy(FRaw.begin() + static_cast<std::ptrdiff_t>(FRawPos),
              FRaw.begin() + static_cast<std::ptrdiff_t>(FRawLen), Out.begin());
    FRawPos = FRawLen;
    return length;
  }

  // The data inflated before a cut is handed on first, so that the reader can tell which
  // record the cut falls into; the next call fails.
  size_t FillInflated(std::vector<char>& Out) {
    if (FCutOff) Fail("the gzip data is cut off");
    FZip.next_out = reinterpret_cast<Bytef*>(Out.data());
    FZip.avail_out = static_cast<uInt>(Out.size());
    while (FZip.avail_out == Out.size()) {
      if (FRawPos == FRawLen) {
        ReadRaw();
        if (FRawLen == 0) {
          FCutOff = FInMember;
          if (FCutOff && FZip.avail_out == Out.size()) Fail("the gzip data is cut off");
          break;
        }
      }
      if (!FInMember && !StartNextMember()) break;
      FZip.next_in = reinterpret_cast<Bytef*>(FRaw.data() + FRawPos);
      FZip.avail_in = static_cast<uInt>(FRawLen - FRawPos);
      const int status = inflate(&FZip, Z_NO_FLUSH);
      FRawPos = FRawLen - FZip.avail_in;
      if (status == Z_STREAM_END) {
        FInMember = false;
      } else if (status != Z_OK && status != Z_BUF_ERROR) {
        Fail(std::string("the gzip data is damaged (") + (FZip.msg ? FZip.msg : "zlib error") +
             ")");
      }
    }
    return Out.size() - FZip.avail_out;
  }

  // After a member's end: another member follows, or only padding zeros, or something else,
  // which is an error.
  bool StartNextMember() {
    while (FRawPos < FRawLen && FRaw[FRawPos] == 0) ++FRawPos;  // padding some tools add
    if (FRawPos == FRawLen) return false;
    if (FRawLen - FRawPos >= 2 && !StartsGzip(FRaw.data() + FRawPos, FRawLen - FRawPos))
      Fail("data after the end of the gzip stream is not gzip data");
    inflateReset(&FZip);
    FInMember = true;
    return true;
  }

  [[noreturn]] void Fail(const std::string& Why) const { throw EInOutError(FName + ": " + Why); }

  std::streambuf& FSource;
  std::string FName;
  std::vector<char> FRaw = std::vector<char>(kChunk), FOut = std::vector<char>(kChunk);
  size_t FRawPos = 0, FRawLen = 0;
  z_stream FZip{};
  bool FDecided = false, FCompressed = false, FStarted = false, FInMember = true, FCutOff = false;
};

TInflatingBuffer::TInflatingBuffer(std::streambuf& Source, std::string Name)
    : FInflater(std::make_unique<TInflater>(Source, std::move(Name))) {}

TInflatingBuffer::~TInflatingBuffer() = default;

std::string_view TInflatingBuffer::Head() {
  if (gptr() == egptr()) underflow();
  return {gptr(), static_cast<size_t>(egptr() - gptr())};
}

bool TInflatingBuffer::Compressed() {
  return FInflater->Compressed();
}

TInflatingBuffer::int_type TInflatingBuffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  std::vector<char>& out = FInflater->Output();
  const size_t length = FInflater->Fill(out);
  setg(out.data(), out.data(), out.data() + length);
  return length == 0 ? traits_type::eof() : traits_type::to_int_type(*gptr());
}

// Plain data read in bulk skips the output buffer: one copy fewer of every byte of the input.
std::streamsize TInflatingBuffer::xsgetn(char* Into, std::streamsize Count) {
  if (FInflater->Compressed()) return std::streambuf::xsgetn(Into, Count);
  const std::streamsize buffered = std::min(Count, static_cast<std::streamsize>(egptr() - gptr()));
  std::copy_n(gptr(), buffered, Into);
  setg(eback(), gptr() + buffered, egptr());
  std::streamsize done = buffered;
  while (done < Count) {
    const size_t length = FInflater->ReadPlain(Into + done, static_cast<size_t>(Count - done));
    if (length == 0) break;
    done += static_cast<std::streamsize>(length);
  }
  return done;
}

// Text is deflated chunk by chunk into the sink.
class TGzipOStream::TDeflater : public std::streambuf {
 public:
  explicit TDeflater(std::ostream& Sink) : FSink(Sink) {
    // 15 + 16: a gzip header and trailer; level 6 is zlib's own balance of size and speed.
    if (deflateInit2(&FZip, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
      throw EInOutError("cannot start compressing");
    setp(FIn.data(), FIn.data() + FIn.size());
  }
  ~TDeflater() override { deflateEnd(&FZip); }

  void Finish() {
    if (FFinished) return;
    Deflate(Z_FINISH);
    FFinished = true;
    if (!FSink.flush()) throw EInOutError("cannot write the compressed output");
  }

 protected:
  int_type overflow(int_type C) override {
    Deflate(Z_NO_FLUSH);
    if (!traits_type::eq_int_type(C, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(C);
      pbump(1);
    }
    return traits_type::not_eof(C);
  }
  int sync() override { return 0; }

 private:
  void Deflate(int Flush) {
    if (FFinished) throw EInOutError("the compressed output is already finished");
    FZip.next_in = reinterpret_cast<Bytef*>(pbase());
    FZip.avail_in = static_cast<uInt>(pptr() - pbase());
    int status = Z_OK;
    do {
      FZip.next_out = reinterpret_cast<Bytef*>(FOut.data());
      FZip.avail_out = static_cast<uInt>(FOut.size());
      status = deflate(&FZip, Flush);
      FSink.write(FOut.data(), static_cast<std::streamsize>(FOut.size() - FZip.avail_out));
      if (!FSink) throw EInOutError("cannot write the compressed output");
    } while (FZip.avail_out == 0 || (Flush == Z_FINISH && status != Z_STREAM_END));
    setp(FIn.data(), FIn.data() + FIn.size());
  }

  std::ostream& FSink;
  std::vector<char> FIn = std::vector<char>(kChunk), FOut = std::vector<char>(kChunk);
  z_stream FZip{};
  bool FFinished = false;
};

TGzipOStream::TGzipOStream(std::ostream& Sink)
    : std::ostream(nullptr), FDeflater(std::make_unique<TDeflater>(Sink)) {
  rdbuf(FDeflater.get());
}

// A stream destroyed unfinished (after an error elsewhere) just ends; errors are not thrown
// from a destructor.
TGzipOStream::~TGzipOStream() {
  try {
    FDeflater->Finish();
  } catch (const EInOutError&) {
  }
}

void TGzipOStream::Finish() {
  FDeflater->Finish();
}

}  // namespace bex
