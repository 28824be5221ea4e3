// Reading a Python file object in chunks; bytes and str chunks are both taken as bytes.
#include "python_stream.h"

#include <utility>

namespace chemdesk_python {

namespace py = pybind11;

namespace {
constexpr size_t kChunkSize = 1 << 16;
}

PythonReadBuffer::PythonReadBuffer(py::object File) : FRead(File.attr("read")) {}

PythonReadBuffer::~PythonReadBuffer() {
  const py::gil_scoped_acquire lock;
  FRead = py::object();
  FError.reset();
}

void PythonReadBuffer::RaisePendingError() {
  if (!FError) return;
  py::error_already_set error = std::move(*FError);
  FError.reset();
  throw error;
}

PythonReadBuffer::int_type PythonReadBuffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (FError) return traits_type::eof();
  const py::gil_scoped_acquire lock;
  try {
    py::object chunk = FRead(kChunkSize);
    // Structure files are 8-bit text: a text-mode stream's characters go back to bytes.
    if (py::isinstance<py::str>(chunk))
      chunk = py::reinterpret_steal<py::object>(
          PyUnicode_AsEncodedString(chunk.ptr(), "latin-1", "replace"));
    FChunk = chunk.cast<std::string>();
  } catch (py::error_already_set& error) {
    FError.emplace(std::move(error));
    FChunk.clear();
  } catch (const py::cast_error&) {
    PyErr_SetString(PyExc_TypeError, "read() must give bytes or str");
    FError.emplace();
    FChunk.clear();
  }
  if (FChunk.empty()) return traits_type::eof();
  setg(FChunk.data(), FChunk.data(), FChunk.data() + FChunk.size());
  return traits_type::to_int_type(*gptr());
}

}  // namespace chemdesk_python
