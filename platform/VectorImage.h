// A vector picture (SVG or PDF) with a canvas, for drawings that scale without pixels: the same
// operations as on a bitmap, written out as a document.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

#include "platform/Canvas.h"

namespace bex {

class TCairoCanvas;

/// The document format of a vector picture.
enum TVectorFormat : uint8_t { vfSvg, vfPdf };

/// A one-page SVG or PDF document with a canvas that draws on it.
class TVectorImage {
 public:
  /// A page of Width x Height pixels (a pixel is 1/96 inch; each side 1..16384) in Format,
  /// written to Out, which must outlive the image.
  TVectorImage(std::ostream& Out, TVectorFormat Format, int32_t Width, int32_t Height);
  /// The same, written to the file FileName.
  TVectorImage(const std::string& FileName, TVectorFormat Format, int32_t Width, int32_t Height);
  /// Finishes the document if Finish was not called.
  ~TVectorImage();
  TVectorImage(const TVectorImage&) = delete;
  TVectorImage& operator=(const TVectorImage&) = delete;

  /// The canvas of the page; drawing after Finish is ignored.
  TCanvas& GetCanvas();
  /// Completes the document; true when all of it was written, false when the output failed.
  bool Finish();

 private:
  std::ofstream FFile;  // open when writing to a file
  std::ostream& FOut;
  std::unique_ptr<TCairoCanvas> FCanvas;
  bool FFinished = false;
  bool FWritten = false;
};

}  // namespace bex
