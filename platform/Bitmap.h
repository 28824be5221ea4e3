// An off-screen raster image with a canvas: where the visual components compose their pictures
// before copying them to the screen, and what the tools save as PNG.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "platform/Canvas.h"

namespace bex {

class TCairoCanvas;

/// GetPixel's answer for a point outside the bitmap.
inline constexpr TColor clInvalidPixel = 0xFFFFFFFF;

/// The device pixels of a bitmap: Height rows of Width native-endian 0x00RRGGBB words, Stride
/// bytes apart. Valid until the bitmap is resized or drawn on.
struct TPixelRows {
  const unsigned char* Data = nullptr;  ///< the first row; null for an empty bitmap
  int32_t Width = 0;                    ///< device pixels per row
  int32_t Height = 0;                   ///< rows
  int32_t Stride = 0;                   ///< bytes from one row to the next
};

/// A raster image of Width x Height pixels (times the pixel ratio in device pixels) with a
/// canvas that draws on it; it saves itself as PNG.
class TBitmap {
 public:
  /// A white bitmap of Width x Height pixels. PixelRatio is the number of device pixels per
  /// pixel a side (for high-density screens), taken between 1 and 4; each side is limited to
  /// 0..16384 device pixels.
  explicit TBitmap(int32_t Width = 0, int32_t Height = 0, double PixelRatio = 1.0);
  ~TBitmap();
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  /// The size in pixels and the device pixels per pixel a side.
  ///@{
  int32_t GetWidth() const { return FWidth; }
  int32_t GetHeight() const { return FHeight; }
  double GetPixelRatio() const { return FPixelRatio; }
  ///@}
  /// Makes the bitmap Width x Height and white; the canvas keeps its font, pen, brush, copy
  /// mode and pen position.
  void SetSize(int32_t Width, int32_t Height);
  /// Changes the pixel ratio (taken between 1 and 4); the bitmap turns white as on SetSize.
  void SetPixelRatio(double PixelRatio);
  /// Paints every pixel in Color; the canvas settings stay as they are.
  void Fill(TColor Color);

  /// The canvas that draws on the bitmap; it lives as long as the bitmap.
  TCanvas& GetCanvas();
  /// The colour (0x00BBGGRR) of pixel (X, Y); clInvalidPixel outside the bitmap.
  TColor GetPixel(int32_t X, int32_t Y) const;

  /// The pixels for a host to show; Data is null when the bitmap is empty.
  TPixelRows GetPixelRows() const;

  /// Writes the image as PNG (in device pixels); false when the bitmap is empty or the stream
  /// fails.
  bool SaveToStream(std::ostream& Out) const;
  /// Writes the image as a PNG file; false, and no file written, when the bitmap is empty; false
  /// when the file cannot be written.
  bool SaveToFile(const std::string& FileName) const;

 private:
  friend class TCairoCanvas;  // reads the pixels when copying from this bitmap

  int32_t FWidth = 0;
  int32_t FHeight = 0;
  double FPixelRatio = 1.0;
  std::unique_ptr<TCairoCanvas> FCanvas;
};

}  // namespace bex
