// The INI file over the system's profile-string routines.
#include <windows.h>

#include "Consts.h"
#include "IniFiles.h"
#include "WinText.h"

namespace {
// Counted in wide characters, including the zero that ends the value.
constexpr DWORD kValueBuffer = 2048;

// The names of a list that the system returns as strings ended by zeros, the last one by two.
std::vector<std::string> SplitZeroList(const std::wstring& list) {
  std::vector<std::string> names;
  // An empty name is the second zero that ends the list, so "a\0b\0\0" gives "a" and "b".
  for (std::size_t at = 0; at < list.size() && list[at] != L'\0';) {
    std::size_t end = list.find(L'\0', at);
    // After the buffer has been cut to the returned count, the last name may have no zero behind
    // it.
    if (end == std::wstring::npos) end = list.size();
    names.push_back(WideToUtf8(list.substr(at, end - at)));
    at = end + 1;
  }
  return names;
}

// Reads a list of names into a buffer that grows until the list fits.
template <class Read>
std::vector<std::string> ReadZeroList(Read read) {
  // A list that does not fit comes back cut to size - 2 characters, so a count of 4094 in a buffer
  // of 4096 means try again with 8192; at 16M characters whatever was returned is taken.
  for (DWORD size = 4096;; size *= 2) {
    std::wstring buffer(size, L'\0');
    DWORD n = read(buffer.data(), size);
    if (n + 2 < size || size >= (1u << 24)) {
      buffer.resize(n);
      return SplitZeroList(buffer);
    }
  }
}

// Both a value write and a section erase go through here, so either raises EIniFileException when
// the system refuses it.
void Write(const std::string& fileName, const wchar_t* section, const wchar_t* key,
           const wchar_t* value) {
  if (!WritePrivateProfileStringW(section, key, value, Utf8ToWide(fileName).c_str()))
    throw EIniFileException(LoadResFmt(&SIniFileWriteError, {fileName}));
}
}  // namespace

// The class is registered under its name with TCustomIniFile as its parent.
const TClassInfo& TIniFile::StaticClass() {
  static const TClassInfo info("TIniFile", &TCustomIniFile::StaticClass(), {});
  return info;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& ident,
                                 const std::string& defaultValue) {
  wchar_t buffer[kValueBuffer] = {};
  const std::wstring wideSection = Utf8ToWide(section), wideIdent = Utf8ToWide(ident);
  DWORD n = GetPrivateProfileStringW(wideSection.c_str(), wideIdent.c_str(),
                                     Utf8ToWide(defaultValue).c_str(), buffer, kValueBuffer,
                                     Utf8ToWide(FileName).c_str());
  // The count excludes the ending zero, so exactly the value's characters are converted.
  return WideToUtf8(buffer, static_cast<int>(n));
}

void TIniFile::WriteString(const std::string& section, const std::string& ident,
                           const std::string& value) {
  const std::wstring wideSection = Utf8ToWide(section), wideIdent = Utf8ToWide(ident);
  Write(FileName, wideSection.c_str(), wideIdent.c_str(), Utf8ToWide(value).c_str());
}

void TIniFile::ReadSection(const std::string& section, TStrings& strings) {
  const std::wstring wideSection = Utf8ToWide(section), file = Utf8ToWide(FileName);
  // A null key asks for the names of the section's keys instead of a value.
  strings.SetLines(ReadZeroList([&](wchar_t* buffer, DWORD size) {
    return GetPrivateProfileStringW(wideSection.c_str(), nullptr, L"", buffer, size, file.c_str());
  }));
}

void TIniFile::ReadSections(TStrings& strings) {
  const std::wstring file = Utf8ToWide(FileName);
  strings.SetLines(ReadZeroList([&](wchar_t* buffer, DWORD size) {
    return GetPrivateProfileSectionNamesW(buffer, size, file.c_str());
  }));
}

// Each key costs one more file read, and a value longer than ReadString's buffer comes back cut.
void TIniFile::ReadSectionValues(const std::string& section, TStrings& strings) {
  TStringList keys;
  ReadSection(section, keys);
  std::vector<std::string> lines;
  for (const std::string& key : keys.Lines())
    lines.push_back(key + "=" + ReadString(section, key, ""));
  strings.SetLines(lines);
}

void TIniFile::EraseSection(const std::string& section) {
  // Null for both key and value removes the section with all its keys.
  Write(FileName, Utf8ToWide(section).c_str(), nullptr, nullptr);
}

void TIniFile::DeleteKey(const std::string& section, const std::string& ident) {
  const std::wstring wideSection = Utf8ToWide(section), wideIdent = Utf8ToWide(ident);
  // Deleting a key of a file that does not exist is no error.
  WritePrivateProfileStringW(wideSection.c_str(), wideIdent.c_str(), nullptr,
                             Utf8ToWide(FileName).c_str());
}

void TIniFile::UpdateFile() {
  // Null section, key and value together only flush the cached file.
  WritePrivateProfileStringW(nullptr, nullptr, nullptr, Utf8ToWide(FileName).c_str());
}
