// The result list's rows, made from the classes of identical files instead of kept as texts:
// row R holds the R-th pair that testing every pair of records would find, and its texts are
// found when the row is shown. The memory grows with the number of files in classes, not
// with the number of pairs: a class of ten thousand copies makes fifty million rows.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "FolderScan.h"
#include "Twins.h"

class TPairRows {
 public:
  TPairRows() = default;
  // Takes the paths of the records that the classes hold; records outside them are not kept.
  TPairRows(const std::vector<TFileRec>& records, const std::vector<TRecordClass>& classes);

  std::int64_t Count() const { return count_; }
  // The members of row R's pair, left and right; R must be below Count().
  std::pair<int, int> MembersAt(std::int64_t row) const;
  // The text of a cell: the member's path, or nothing once that path was removed. Column 0
  // is the left member, any other the right one.
  const std::string& Text(int col, std::int64_t row) const;

  // Members are numbered in the order of their records; each class lists its members
  // ascending.
  const std::vector<std::vector<int>>& Classes() const { return classes_; }
  int MemberCount() const { return static_cast<int>(members_.size()); }
  const std::string& Path(int member) const { return members_[member].Path; }
  int ClassOf(int member) const { return members_[member].Class; }
  // How many cells show a member while it is not removed: one for each other file of its class.
  int CellsOf(int member) const;

  // Every member with exactly this path (letter case counts) shows as removed from now on.
  void Remove(const std::string& path);
  bool Removed(int member) const { return members_[member].Removed; }

 private:
  struct Member {
    std::string Path;
    int Class = 0;
    int Position = 0;          // within its class
    std::int64_t FirstRow = 0;  // the first row where it is the left member
    bool Removed = false;
  };

  std::vector<Member> members_;
  std::vector<std::vector<int>> classes_;
  std::int64_t count_ = 0;
};
