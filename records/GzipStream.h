// Gzip on the way in and out: a read buffer that inflates gzip data found in another buffer and
// passes any other data through unchanged, and an output stream that writes gzip data.
#pragma once

#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace bex {

/// Reads from Source (not owned), inflating it when it starts with the gzip magic bytes; several
/// gzip members one after the other read as one. A damaged or cut-off gzip stream makes reading
/// throw EInOutError naming Name.
class TInflatingBuffer : public std::streambuf {
 public:
  TInflatingBuffer(std::streambuf& Source, std::string Name);
  ~TInflatingBuffer() override;
  TInflatingBuffer(const TInflatingBuffer&) = delete;
  TInflatingBuffer& operator=(const TInflatingBuffer&) = delete;

  /// The first bytes of the (inflated) data, without consuming them; empty for no data.
  std::string_view Head();
  /// True when the data was gzip-compressed.
  bool Compressed();

 protected:
  int_type underflow() override;
  std::streamsize xsgetn(char* Into, std::streamsize Count) override;

 private:
  class TInflater;
  std::unique_ptr<TInflater> FInflater;
};

/// An output stream that writes gzip data to Sink (not owned). Finish (or the destructor) ends
/// the gzip stream; Finish throws EInOutError when Sink fails.
class TGzipOStream : public std::ostream {
 public:
  explicit TGzipOStream(std::ostream& Sink);
  ~TGzipOStream() override;
  /// Writes the end of the gzip stream; nothing more may be written afterwards.
  void Finish();

 private:
  class TDeflater;
  std::unique_ptr<TDeflater> FDeflater;
};

}  // namespace bex
