// The comparison's view of the disk: entering a folder line, listing its files by the
// comparison's rules, and reading one file whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "FileSys.h"

// One file of a comparison.
struct TFileRec {
  std::string FileName;    // the path as the scan composed it; the result list shows it
  std::uint64_t Size = 0;  // the size in bytes, as the listing or the reading found it
  // The XOR of the file's little-endian 32-bit words when it was read whole; 0 for a file
  // that was only listed, so that listed files group by size alone.
  std::uint32_t Checksum = 0;
  // The file's identity as its folder's listing told it, where it did (see ListFolderFiles).
  TFileHandle::Identity Identity;
  bool Identified = false;
};

// One file of a folder listing.
struct TListedFile {
  std::string Name;
  std::int64_t Size = 0;
  TFileHandle::Identity Identity;
  bool Identified = false;
};

// The folder that a line of the folder list names, as the system reports it: absolute,
// without a trailing separator, except a drive's root, which keeps its backslash. False when
// the line names no folder that exists.
bool EnterFolder(const std::string& line, std::string* folder);

// The files of a folder that a comparison reads: no folders, nothing hidden, system or a
// volume label, in ascending order of name without regard to case, each with its identity
// where the listing tells it. False when the folder cannot be listed. keepGoing, when given, is called now and then (see ListFolder); when it
// returns false the listing ends early and *files holds part of the folder, or nothing.
bool ListFolderFiles(const std::string& folder, std::vector<TListedFile>* files,
                     const TKeepGoing& keepGoing = {});

// The path of a listed file: a drive's root keeps its backslash, so its paths carry two.
std::string PathInFolder(const std::string& folder, const std::string& name);
// The record of a listed file of a folder.
TFileRec RecordOf(const std::string& folder, const TListedFile& file);

// Reads the file at path whole into *record; false when it cannot be opened or read whole.
bool ReadFileRecord(const std::string& path, TFileRec* record);
