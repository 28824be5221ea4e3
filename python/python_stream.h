// A read-only std::streambuf over a Python binary file object, so the library's readers take
// any Python stream. The buffer takes the interpreter lock only while it calls read(), so a
// reader that runs with the lock released still works.
#pragma once

#include <pybind11/pybind11.h>

#include <optional>
#include <streambuf>
#include <string>

namespace chemdesk_python {

class PythonReadBuffer : public std::streambuf {
 public:
  explicit PythonReadBuffer(pybind11::object File);
  ~PythonReadBuffer() override;
  PythonReadBuffer(const PythonReadBuffer&) = delete;
  PythonReadBuffer& operator=(const PythonReadBuffer&) = delete;

  /// Raises, with the lock held, the error a read() raised; the stream saw it as the end.
  void RaisePendingError();

 protected:
  int_type underflow() override;

 private:
  pybind11::object FRead;
  std::string FChunk;
  std::optional<pybind11::error_already_set> FError;
};

}  // namespace chemdesk_python
