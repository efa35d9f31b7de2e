// The system-independent half of SysUtils: formatting, exceptions, ASCII text and paths.
#include "SysUtils.h"

#include <cstdio>

#include "Consts.h"

namespace {

struct Directive {
  // Width and precision stay -1 when the directive gives none.
  bool leftAlign = false;
  int width = -1;
  int precision = -1;
  char type = 0;
};

[[noreturn]] void InvalidFormat(const std::string& format) {
  throw EConvertError(LoadResFmt(&SInvalidFormat, {format}));
}

// Reads digits or "*" (taken from the arguments) at position i.
int ReadNumber(const std::string& f, std::size_t& i, const std::vector<TVarRec>& args,
               std::size_t& argIndex) {
  // A "*" takes its number from the next argument, which has to be an integer; a missing or
  // non-integer argument raises EConvertError.
  if (i < f.size() && f[i] == '*') {
    ++i;
    if (argIndex >= args.size()) InvalidFormat(f);
    const auto* n = std::get_if<std::int64_t>(&args[argIndex++].Value());
    if (!n) InvalidFormat(f);
    return static_cast<int>(*n);
  }
  // -1 means no digits were there, so "%s" has no width while "%0s" has width 0.
  int value = -1;
  while (i < f.size() && f[i] >= '0' && f[i] <= '9') {
    // For "12" value goes -1, then 1, then 12.
    value = (value < 0 ? 0 : value * 10) + (f[i] - '0');
    ++i;
  }
  return value;
}

std::string Pad(std::string text, const Directive& d) {
  // Width only adds spaces; a longer text is never cut: "abc" with width 5 gives "  abc", or "abc
  // " with "-".
  if (d.width > 0 && static_cast<int>(text.size()) < d.width) {
    std::string fill(d.width - text.size(), ' ');
    text = d.leftAlign ? text + fill : fill + text;
  }
  return text;
}

std::string FormatInteger(std::int64_t v, const Directive& d) {
  char buffer[64];
  switch (d.type) {
    case 'd':
      std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(v));
      break;
    case 'u':
      std::snprintf(buffer, sizeof buffer, "%llu",
                    static_cast<unsigned long long>(static_cast<std::uint32_t>(v)));
      break;
    default:  // 'x'
      // 'x' prints the 64-bit pattern in upper-case hex: -1 gives FFFFFFFFFFFFFFFF.
      std::snprintf(buffer, sizeof buffer, "%llX", static_cast<unsigned long long>(v));
      break;
  }
  std::string digits = buffer;
  bool negative = !digits.empty() && digits[0] == '-';
  if (negative) digits.erase(0, 1);
  // Precision is the least count of digits, with zeros after any sign: "%.5d" of -42 gives
  // "-00042".
  if (d.precision > static_cast<int>(digits.size()))
    digits.insert(0, d.precision - digits.size(), '0');
  return negative ? "-" + digits : digits;
}

std::string FormatFloat(double v, const Directive& d) {
  // The text becomes "%.*E", "%.*G" or "%.*f", with the precision passed as the "*" argument.
  char directive[8] = {'%', '.', '*', 0, 0};
  int precision = d.precision;
  switch (d.type) {
    case 'e': directive[3] = 'E'; if (precision < 0) precision = 15; break;
    case 'g': directive[3] = 'G'; if (precision < 0) precision = 15; break;
    case 'n':
    case 'm':
    // 'n' and 'm' print exactly like 'f'; precision defaults to 2, for e and g to 15.
    case 'f': directive[3] = 'f'; if (precision < 0) precision = 2; break;
  }
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, directive, precision, v);
  std::string text = buffer;
  for (char& c : text)
    if (c == '.') c = DecimalSeparator();
  return text;
}

std::string FormatOne(const std::string& f, const Directive& d, const TVarRec& arg) {
  const auto& value = arg.Value();
  switch (d.type) {
    case 'd':
    case 'u':
    case 'x':
      if (const auto* n = std::get_if<std::int64_t>(&value)) return FormatInteger(*n, d);
      break;
    case 'e':
    case 'f':
    case 'g':
    case 'n':
    case 'm':
      if (const auto* x = std::get_if<double>(&value)) return FormatFloat(*x, d);
      // A float directive also takes an integer argument; an integer directive rejects a double.
      if (const auto* n = std::get_if<std::int64_t>(&value))
        return FormatFloat(static_cast<double>(*n), d);
      break;
    case 's':
      if (const auto* s = std::get_if<std::string>(&value))
        return d.precision >= 0 ? s->substr(0, d.precision) : *s;
      break;
  }
  // A type letter outside the list, or an argument of the wrong kind, ends here.
  InvalidFormat(f);
}

}  // namespace

std::string Format(const std::string& format, std::initializer_list<TVarRec> args) {
  return Format(format, std::vector<TVarRec>(args));
}

// Copies the text and replaces each directive with its formatted argument, taken in order from
// argIndex. A missing argument or an unknown type raises EConvertError; extra arguments are
// ignored.
std::string Format(const std::string& f, const std::vector<TVarRec>& args) {
  std::string out;
  std::size_t argIndex = 0;
  for (std::size_t i = 0; i < f.size();) {
    if (f[i] != '%') {
      out += f[i++];
      continue;
    }
    ++i;
    if (i < f.size() && f[i] == '%') {
      out += '%';
      ++i;
      continue;
    }
    // An explicit argument index, "%1:s".
    std::size_t start = i;
    int index = ReadNumber(f, i, args, argIndex);
    if (i < f.size() && f[i] == ':' && index >= 0) {
      // The index moves the argument position, and directives after it carry on from the next
      // argument: "%1:s %s" uses arguments 1 and 2.
      argIndex = index;
      ++i;
    } else {
      // Without a ':' the digits are read again as the width.
      i = start;
    }
    Directive d;
    if (i < f.size() && f[i] == '-') {
      d.leftAlign = true;
      ++i;
    }
    d.width = ReadNumber(f, i, args, argIndex);
    if (i < f.size() && f[i] == '.') {
      ++i;
      d.precision = ReadNumber(f, i, args, argIndex);
      // A '.' with no digits gives precision 0.
      if (d.precision < 0) d.precision = 0;
    }
    if (i >= f.size()) InvalidFormat(f);
    // Setting bit 0x20 lowers the ASCII letter, so "%D" works as "%d".
    d.type = static_cast<char>(f[i] | 0x20);
    ++i;
    if (argIndex >= args.size()) InvalidFormat(f);
    out += Pad(FormatOne(f, d, args[argIndex++]), d);
  }
  return out;
}

Exception Exception::CreateRes(const TResStringRec* rec) { return Exception(LoadResString(rec)); }

std::string LoadResFmt(const TResStringRec* rec, std::initializer_list<TVarRec> args) {
  return Format(LoadResString(rec), args);
}

std::string UpperCase(const std::string& s) {
  std::string r = s;
  // Only the 26 ASCII letters change; other bytes, parts of UTF-8 characters among them, are
  // copied as they are.
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

// An ASCII-only match: "abc" and "ABC" are the same, but non-ASCII letters differing in case are
// not.
bool SameText(const std::string& a, const std::string& b) { return UpperCase(a) == UpperCase(b); }

bool AnsiSameText(const std::string& a, const std::string& b) { return AnsiCompareText(a, b) == 0; }

std::string IntToStr(std::int64_t value) { return std::to_string(value); }

// Drops bytes of 32 and below, which covers spaces, tabs and line ends, from both ends; a text of
// only such bytes gives "".
std::string Trim(const std::string& s) {
  std::size_t first = 0, last = s.size();
  while (first < last && static_cast<unsigned char>(s[first]) <= 32) ++first;
  while (last > first && static_cast<unsigned char>(s[last - 1]) <= 32) --last;
  return s.substr(first, last - first);
}

// i must index a byte of s. A continuation byte, a lead byte too near the end, or a lead byte
// whose next bytes are not all continuations counts as 1.
std::size_t Utf8CharLength(const std::string& s, std::size_t i) {
  unsigned char lead = static_cast<unsigned char>(s[i]);
  std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (i + length > s.size()) return 1;
  for (std::size_t k = 1; k < length; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  return length;
}

namespace {
// ':' counts as a separator, so a drive prefix splits like a folder: "C:a.txt" has the name
// "a.txt".
bool IsPathDelimiter(char c) { return c == '\\' || c == '/' || c == ':'; }
}  // namespace

std::string ExtractFileName(const std::string& path) {
  std::size_t i = path.size();
  while (i > 0 && !IsPathDelimiter(path[i - 1])) --i;
  // The text after the last separator, or all of path when it has none.
  return path.substr(i);
}

std::string ExtractFilePath(const std::string& path) {
  std::size_t i = path.size();
  while (i > 0 && !IsPathDelimiter(path[i - 1])) --i;
  // Everything up to and including the last separator; "" when path has none.
  return path.substr(0, i);
}

std::string ExcludeTrailingPathDelimiter(const std::string& path) {
  std::string r = path;
  // Removes at most one trailing slash or backslash; ':' is left as it is.
  if (!r.empty() && (r.back() == '\\' || r.back() == '/')) r.pop_back();
  return r;
}

std::string IncludeTrailingPathDelimiter(const std::string& path) {
  if (!path.empty() && (path.back() == '\\' || path.back() == '/')) return path;
  // An empty path gives a lone backslash.
  return path + '\\';
}

std::string FileErrorText(std::uint32_t code) {
  // The system's codes; its own texts come in the system's language, not the program's.
  switch (code) {
    case 2:
      return LoadResString(&SFileNotFound);
    case 3:
      return LoadResString(&SPathNotFound);
    case 5:
      return LoadResString(&SAccessDenied);
    case 21:
      return LoadResString(&SDeviceNotReady);
    default:
      // Codes outside these four use the system's text.
      return SysErrorMessage(code);
  }
}
