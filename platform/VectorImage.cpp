// SVG and PDF pictures on Cairo's vector surfaces, streamed to an std::ostream.
#include "platform/VectorImage.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <algorithm>

#include "platform/cairo/CairoCanvas.h"

namespace bex {

namespace {

constexpr int32_t kMaxSide = 16384;
// A 96-dpi pixel is 0.75 points, so an 800-pixel-wide PDF page is 600 points wide.
constexpr double kPointsPerPixel = 72.0 / 96.0;

// Cairo's write callback, where Closure is the stream. A failed stream reports a write error,
// which the surface status keeps for Finish to read.
cairo_status_t WriteToOstream(void* Closure, const unsigned char* Data, unsigned int Length) {
  auto& Out = *static_cast<std::ostream*>(Closure);
  Out.write(reinterpret_cast<const char*>(Data), Length);
  return Out ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

TCairoSurface NewSurface(std::ostream& Out, TVectorFormat Format, int32_t Width, int32_t Height) {
  const double W = std::clamp(Width, 1, kMaxSide), H = std::clamp(Height, 1, kMaxSide);
  if (Format == vfPdf) {
    // PDF measures in points; the device scale keeps the canvas in pixels.
    TCairoSurface Surface(cairo_pdf_surface_create_for_stream(
        WriteToOstream, &Out, W * kPointsPerPixel, H * kPointsPerPixel));
    // With the device scale, canvas coordinates stay in pixels on a page measured in points.
    cairo_surface_set_device_scale(Surface.get(), kPointsPerPixel, kPointsPerPixel);
    return Surface;
  }
  TCairoSurface Surface(cairo_svg_surface_create_for_stream(WriteToOstream, &Out, W, H));
  cairo_svg_surface_set_document_unit(Surface.get(), CAIRO_SVG_UNIT_PX);
  return Surface;
}

}  // namespace

// FOut is declared before FCanvas, so the stream reference is bound before the surface is created
// on it. In the file constructor, FFile is opened before FOut refers to it.
TVectorImage::TVectorImage(std::ostream& Out, TVectorFormat Format, int32_t Width, int32_t Height)
    : FOut(Out), FCanvas(std::make_unique<TCairoCanvas>(NewSurface(FOut, Format, Width, Height))) {}

TVectorImage::TVectorImage(const std::string& FileName, TVectorFormat Format, int32_t Width,
                           int32_t Height)
    : FFile(FileName, std::ios::binary),
      FOut(FFile),
      FCanvas(std::make_unique<TCairoCanvas>(NewSurface(FOut, Format, Width, Height))) {}

// Finish returns early when already called, so an explicit Finish followed by the destructor
// finishes only once.
TVectorImage::~TVectorImage() {
  Finish();
}

TCanvas& TVectorImage::GetCanvas() {
  return *FCanvas;
}

bool TVectorImage::Finish() {
  if (FFinished) return FWritten;
  FFinished = true;
  cairo_surface_t* Surface = FCanvas->GetSurface();
  // Finishing makes Cairo write its remaining output before the flush. Success needs both the
  // surface status and the stream to be good.
  cairo_surface_finish(Surface);
  FOut.flush();
  FWritten = cairo_surface_status(Surface) == CAIRO_STATUS_SUCCESS && FOut.good();
  return FWritten;
}

}  // namespace bex
