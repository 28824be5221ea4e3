// The raster bitmap on a Cairo image surface: sizes and pixel ratio, pixel read-back and PNG
// output.
#include "platform/Bitmap.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/PngWriter.h"
#include "platform/cairo/CairoCanvas.h"

namespace bex {

namespace {

constexpr double kMaxPixelRatio = 4.0;
constexpr double kMaxDeviceSide = 16384.0;

// Rounds up, so 101 pixels at ratio 1.5 gives 152 device pixels.
int32_t DeviceSide(int32_t Side, double PixelRatio) {
  return static_cast<int32_t>(std::ceil(Side * PixelRatio));
}

// A white image surface; Cairo's device scale maps pixels to device pixels.
TCairoSurface NewSurface(int32_t Width, int32_t Height, double PixelRatio) {
  // RGB24 has no alpha channel. The device scale lets callers draw in pixel units.
  TCairoSurface Surface(cairo_image_surface_create(
      CAIRO_FORMAT_RGB24, DeviceSide(Width, PixelRatio), DeviceSide(Height, PixelRatio)));
  cairo_surface_set_device_scale(Surface.get(), PixelRatio, PixelRatio);
  return Surface;
}

}  // namespace

// Starts on an empty surface at ratio 1. SetPixelRatio then clamps the ratio and builds the real
// surface through SetSize.
TBitmap::TBitmap(int32_t Width, int32_t Height, double PixelRatio)
    : FWidth(Width),
      FHeight(Height),
      FCanvas(std::make_unique<TCairoCanvas>(NewSurface(0, 0, 1.0))) {
  SetPixelRatio(PixelRatio);
}

TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int32_t Width, int32_t Height) {
  // Limits pixels per side so that device pixels stay within 16384. For example, ratio 4 allows
  // 4096 pixels.
  const auto MaxSide = static_cast<int32_t>(kMaxDeviceSide / FPixelRatio);
  FWidth = std::clamp(Width, 0, MaxSide);
  FHeight = std::clamp(Height, 0, MaxSide);
  TCairoSurface Surface = NewSurface(FWidth, FHeight, FPixelRatio);
  if (cairo_surface_status(Surface.get()) != CAIRO_STATUS_SUCCESS) {
    // Out of memory: an empty bitmap, on which drawing does nothing.
    FWidth = FHeight = 0;
    Surface = NewSurface(0, 0, FPixelRatio);
  }
  FCanvas->SetSurface(std::move(Surface));
  Fill(clWhite);
}

void TBitmap::SetPixelRatio(double PixelRatio) {
  // A NaN or infinite ratio becomes 1.
  FPixelRatio = std::isfinite(PixelRatio) ? std::clamp(PixelRatio, 1.0, kMaxPixelRatio) : 1.0;
  SetSize(FWidth, FHeight);
}

void TBitmap::Fill(TColor Color) {
  FCanvas->Fill(Color);
}

TCanvas& TBitmap::GetCanvas() {
  return *FCanvas;
}

TColor TBitmap::GetPixel(int32_t X, int32_t Y) const {
  if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return clInvalidPixel;
  cairo_surface_t* Surface = FCanvas->GetSurface();
  cairo_surface_flush(Surface);
  // Reads the top-left device pixel of the pixel, truncating. At ratio 2, pixel 3 reads device
  // pixel 6.
  const auto DeviceX = static_cast<int32_t>(X * FPixelRatio);
  const auto DeviceY = static_cast<int32_t>(Y * FPixelRatio);
  const unsigned char* Row =
      cairo_image_surface_get_data(Surface) + DeviceY * cairo_image_surface_get_stride(Surface);
  // Native-endian 0x00RRGGBB words.
  uint32_t Word = 0;
  std::copy_n(Row + DeviceX * sizeof(Word), sizeof(Word), reinterpret_cast<unsigned char*>(&Word));
  // Swaps the red and blue bytes to give 0x00BBGGRR.
  return ((Word >> 16) & 0xFF) | (Word & 0xFF00) | ((Word & 0xFF) << 16);
}

TPixelRows TBitmap::GetPixelRows() const {
  if (FWidth == 0 || FHeight == 0) return {};
  cairo_surface_t* Surface = FCanvas->GetSurface();
  cairo_surface_flush(Surface);
  return {cairo_image_surface_get_data(Surface), cairo_image_surface_get_width(Surface),
          cairo_image_surface_get_height(Surface), cairo_image_surface_get_stride(Surface)};
}

bool TBitmap::SaveToStream(std::ostream& Out) const {
  const TPixelRows Rows = GetPixelRows();
  if (Rows.Data == nullptr) return false;
  return WritePng(Out, Rows.Data, Rows.Width, Rows.Height, Rows.Stride);
}

bool TBitmap::SaveToFile(const std::string& FileName) const {
  // Encodes the whole PNG into memory first, so no file is created when the bitmap is empty or
  // encoding fails.
  std::ostringstream Png;
  if (!SaveToStream(Png)) return false;
  std::ofstream File(FileName, std::ios::binary);
  File << Png.str();
  return File.good();
}

}  // namespace bex
