// PNG output through libpng. libpng reports errors by longjmp, so the function that calls
// setjmp holds no object with a destructor, and neither does any callback it jumps from.
#include "platform/PngWriter.h"

#include <png.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace bex {

namespace {

// Jumps back to the setjmp in WriteRows, which then returns false.
[[noreturn]] void OnError(png_structp Png, png_const_charp) {
  png_longjmp(Png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

void WriteData(png_structp Png, png_bytep Data, size_t Length) {
  auto& Out = *static_cast<std::ostream*>(png_get_io_ptr(Png));
  // A failed stream write becomes a libpng error, which ends in OnError's jump.
  if (!Out.write(reinterpret_cast<const char*>(Data), static_cast<std::streamsize>(Length))) {
    png_error(Png, "write failed");
  }
}

void FlushData(png_structp) {}

// Owns libpng's write structures.
struct TPngWriteStruct {
  TPngWriteStruct()
      : Png(png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning)),
        Info(Png ? png_create_info_struct(Png) : nullptr) {}
  // Frees both structures when WritePng returns, whether or not the encoding jumped out.
  ~TPngWriteStruct() { png_destroy_write_struct(&Png, &Info); }
  TPngWriteStruct(const TPngWriteStruct&) = delete;
  TPngWriteStruct& operator=(const TPngWriteStruct&) = delete;

  png_structp Png;
  png_infop Info;
};

bool WriteRows(png_structp Png, png_infop Info, const unsigned char* Pixels, int32_t Width,
               int32_t Height, int32_t Stride, png_bytep Row) {
  // A nonzero return means OnError jumped back; the structures are freed later by TPngWriteStruct
  // in WritePng, whose frame the jump does not cross.
  if (setjmp(png_jmpbuf(Png))) return false;
  png_set_IHDR(Png, Info, Width, Height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(Png, 1);
  png_set_filter(Png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_write_info(Png, Info);
  for (int32_t Y = 0; Y < Height; ++Y) {
    // Rows start Stride bytes apart, which may be more than Width * 4.
    const unsigned char* Words = Pixels + static_cast<ptrdiff_t>(Y) * Stride;
    for (int32_t X = 0; X < Width; ++X) {
      uint32_t Word = 0;
      std::memcpy(&Word, Words + X * sizeof(Word), sizeof(Word));
      // Word holds 0x00RRGGBB in native order, so the shifts give red, green and blue; 0x00123456
      // gives bytes 0x12, 0x34, 0x56.
      Row[3 * X] = static_cast<png_byte>(Word >> 16);
      Row[3 * X + 1] = static_cast<png_byte>(Word >> 8);
      Row[3 * X + 2] = static_cast<png_byte>(Word);
    }
    png_write_row(Png, Row);
  }
  png_write_end(Png, Info);
  return true;
}

}  // namespace

bool WritePng(std::ostream& Out, const unsigned char* Pixels, int32_t Width, int32_t Height,
              int32_t Stride) {
  if (Width <= 0 || Height <= 0) return false;
  TPngWriteStruct Write;
  if (!Write.Info) return false;
  // Row is allocated here, outside WriteRows, so the frame guarded by setjmp holds no destructor;
  // three bytes per pixel, so a width of 100 gives 300.
  std::vector<png_byte> Row(static_cast<size_t>(Width) * 3);
  png_set_write_fn(Write.Png, &Out, WriteData, FlushData);
  // True only when every row was encoded and the stream still reports no error.
  return WriteRows(Write.Png, Write.Info, Pixels, Width, Height, Stride, Row.data()) && Out.good();
}

}  // namespace bex
