// Window capture over GDI and a minimal PNG encoder: zlib with stored deflate blocks.
#include "Screenshot.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <exception>

#include "TestFiles.h"

namespace {
// The table is built once, on first use. Each entry is the CRC of one byte under the reflected
// polynomial 0xEDB88320 that PNG's CRC-32 uses.
const std::array<std::uint32_t, 256>& CrcTable() {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

// Writes the most significant byte first, as PNG does for chunk lengths and CRCs. For example,
// 0x0102 becomes 00 00 01 02.
void AppendBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(value >> shift));
}

// Deflate's stored-block lengths are little-endian, unlike the rest of the PNG file.
void AppendLittleEndian16(std::string& out, std::uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}

// The CRC covers the type and the data but not the length, hence the joined string. type must
// point to exactly four characters.
void AppendChunk(std::string& png, const char* type, const std::string& data) {
  AppendBigEndian(png, static_cast<std::uint32_t>(data.size()));
  std::string typed = std::string(type, 4) + data;
  png += typed;
  AppendBigEndian(png, Crc32(typed));
}

// A zlib stream whose deflate blocks are stored as they are, at most 65535 bytes each.
std::string StoredZlib(const std::string& raw) {
  // The LEN field of a stored block is 16 bits wide.
  constexpr std::size_t kMaxBlock = 65535;
  // This zlib header means deflate with a 32 KiB window and no dictionary. 0x7801 is a multiple of
  // 31, as zlib's header check requires.
  std::string out = "\x78\x01";
  std::size_t offset = 0;
  // A do-while loop makes empty input still produce one final, empty block, which a valid stream
  // needs.
  do {
    // For example, 150000 bytes split into blocks of 65535, 65535 and 18930, and only the third is
    // marked last.
    std::size_t length = std::min(kMaxBlock, raw.size() - offset);
    bool last = offset + length == raw.size();
    // This byte holds the BFINAL bit and BTYPE 00 (stored). Its unused bits pad the header to a
    // byte boundary.
    out.push_back(last ? 1 : 0);
    AppendLittleEndian16(out, static_cast<std::uint16_t>(length));
    // NLEN is the one's complement of LEN, which decoders check.
    AppendLittleEndian16(out, static_cast<std::uint16_t>(~length));
    out.append(raw, offset, length);
    offset += length;
  } while (offset < raw.size());
  // The Adler-32 covers the uncompressed bytes and is written big-endian.
  AppendBigEndian(out, Adler32(raw));
  return out;
}

// The screen's pixels under the rectangle as RGB rows.
bool ReadScreen(const RECT& r, int* width, int* height, std::string* rgb) {
  *width = r.right - r.left;
  *height = r.bottom - r.top;
  // An empty or inverted rectangle returns false, but the width and height have already been
  // written.
  if (*width <= 0 || *height <= 0) return false;

  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = *width;
  // A negative height makes the DIB top-down, so row 0 is the top of the screen area.
  bi.bmiHeader.biHeight = -*height;  // top-down rows
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  // A DIB section gives a direct pointer to the pixels, which are read below without GetDIBits.
  HBITMAP bitmap = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  bool ok = bitmap != nullptr;
  if (ok) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    // Copies from screen coordinates, so whatever covers the window on screen is captured too.
    ok = BitBlt(memory, 0, 0, *width, *height, screen, r.left, r.top, SRCCOPY) != 0;
    // GdiFlush makes sure the blit has finished before the bits are read through the pointer.
    GdiFlush();
    SelectObject(memory, old);
  }
  if (ok) {
    // DIB rows are padded to four bytes and hold blue, green, red.
    int stride = (*width * 3 + 3) & ~3;
    const auto* pixels = static_cast<const unsigned char*>(bits);
    rgb->clear();
    rgb->reserve(static_cast<std::size_t>(*width) * *height * 3);
    for (int y = 0; y < *height; ++y) {
      const unsigned char* row = pixels + static_cast<std::size_t>(y) * stride;
      for (int x = 0; x < *width; ++x) {
        const unsigned char* bgr = row + x * 3;
        rgb->push_back(static_cast<char>(bgr[2]));
        rgb->push_back(static_cast<char>(bgr[1]));
        rgb->push_back(static_cast<char>(bgr[0]));
      }
    }
  }
  // The GDI objects are released on both success and failure.
  if (bitmap) DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return ok;
}
}  // namespace

std::uint32_t WindowPixels::At(int x, int y) const {
  // Out-of-range coordinates give 0, the same value as a black pixel.
  if (x < 0 || y < 0 || x >= Width || y >= Height) return 0;
  const auto* p = reinterpret_cast<const unsigned char*>(Rgb.data()) +
                  (static_cast<std::size_t>(y) * Width + x) * 3;
  // Red goes in the low byte, which gives the 0x00BBGGRR layout.
  return p[0] | (p[1] << 8) | (p[2] << 16);
}

namespace {
bool PaintAndRead(HWND hwnd, UINT redrawFlags, WindowPixels* pixels) {
  RECT r;
  if (!GetWindowRect(hwnd, &r)) return false;
  // RDW_UPDATENOW paints before RedrawWindow returns, and RDW_ALLCHILDREN includes the child
  // windows.
  RedrawWindow(hwnd, nullptr, nullptr, redrawFlags | RDW_UPDATENOW | RDW_ALLCHILDREN);
  GdiFlush();
  // Wine paints into an off-screen surface and copies it to the display when the thread
  // waits for messages; a wait that returns at once is enough, and dispatches nothing.
  MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
  return ReadScreen(r, &pixels->Width, &pixels->Height, &pixels->Rgb);
}
}  // namespace

bool CaptureWindow(void* window, WindowPixels* pixels) {
  // These flags invalidate the whole window, frame included, so everything is repainted.
  return PaintAndRead(static_cast<HWND>(window), RDW_INVALIDATE | RDW_ERASE | RDW_FRAME, pixels);
}

bool CaptureWindowAsPainted(void* window, WindowPixels* pixels) {
  // With no invalidation flags, only regions the window has already marked invalid are painted.
  return PaintAndRead(static_cast<HWND>(window), 0, pixels);
}

std::uint32_t Crc32(const std::string& bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  // This is the table-driven reflected CRC-32: the register starts at all ones and is inverted at
  // the end.
  for (unsigned char b : bytes) c = CrcTable()[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::uint32_t Adler32(const std::string& bytes) {
  constexpr std::uint32_t kModulus = 65521;
  // a starts at 1, so empty input gives 1.
  std::uint32_t a = 1, b = 0;
  for (unsigned char byte : bytes) {
    // 65521 is the largest prime below 65536. Reducing after every byte keeps both sums within 32
    // bits.
    a = (a + byte) % kModulus;
    b = (b + a) % kModulus;
  }
  return (b << 16) | a;
}

std::string EncodePng(int width, int height, const std::string& rgb) {
  std::string header;
  AppendBigEndian(header, static_cast<std::uint32_t>(width));
  AppendBigEndian(header, static_cast<std::uint32_t>(height));
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace
  // Every row starts with filter type 0: the bytes as they are.
  std::string raw;
  // rgb must hold width*height*3 bytes. A shorter string would make append copy less or throw
  // std::out_of_range.
  std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
  raw.reserve((rowBytes + 1) * height);
  for (int y = 0; y < height; ++y) {
    // Each row gets one filter byte, so a 2x1 image gives 7 raw bytes.
    raw.push_back('\0');
    raw.append(rgb, y * rowBytes, rowBytes);
  }
  // The fixed eight-byte PNG signature.
  std::string png = "\x89PNG\r\n\x1a\n";
  AppendChunk(png, "IHDR", header);
  AppendChunk(png, "IDAT", StoredZlib(raw));
  // IEND has no data, so it is a zero length, the type and the CRC of the type alone.
  AppendChunk(png, "IEND", "");
  return png;
}

int DifferingPixels(const WindowPixels& a, const WindowPixels& b) {
  // Captures of different sizes count every pixel of the larger one as differing. For example,
  // 10x10 against 20x10 gives 200.
  if (a.Width != b.Width || a.Height != b.Height)
    return std::max(a.Width * a.Height, b.Width * b.Height);
  int differing = 0;
  for (int y = 0; y < a.Height; ++y)
    for (int x = 0; x < a.Width; ++x)
      if (a.At(x, y) != b.At(x, y)) ++differing;
  return differing;
}

bool SavePixels(const WindowPixels& pixels, const std::string& path) {
  try {
    // WriteWholeFile reports failure by throwing, and the exception is turned into false here.
    WriteWholeFile(path, EncodePng(pixels.Width, pixels.Height, pixels.Rgb));
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

bool SaveWindowScreenshot(void* hwnd, const std::string& path) {
  WindowPixels pixels;
  // Because of short-circuiting, no file is written when the capture fails.
  return CaptureWindow(hwnd, &pixels) && SavePixels(pixels, path);
}
