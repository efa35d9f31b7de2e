#include "PairRows.h"

#include <algorithm>

TPairRows::TPairRows(const std::vector<TFileRec>& records,
                     const std::vector<TRecordClass>& classes) {
  // Members in the order of their records, so that rows follow the records as the pairs of
  // testing every pair do.
  std::vector<std::pair<int, int>> placeOfRecord;  // (record, class)
  for (int c = 0; c < static_cast<int>(classes.size()); ++c)
    for (int record : classes[c]) placeOfRecord.emplace_back(record, c);
  std::sort(placeOfRecord.begin(), placeOfRecord.end());

  classes_.resize(classes.size());
  members_.reserve(placeOfRecord.size());
  for (auto [record, cls] : placeOfRecord) {
    const int member = static_cast<int>(members_.size());
    members_.push_back({records[record].FileName, cls, static_cast<int>(classes_[cls].size())});
    classes_[cls].push_back(member);
  }
  // Each member is the left one of a pair with every later member of its class.
  for (Member& member : members_) {
    member.FirstRow = count_;
    count_ += static_cast<std::int64_t>(classes_[member.Class].size()) - 1 - member.Position;
  }
}

std::pair<int, int> TPairRows::MembersAt(std::int64_t row) const {
  // The last member whose rows start at or before the row: members whose rows start at the
  // same place have no rows but the last of them.
  auto after = std::upper_bound(members_.begin(), members_.end(), row,
                                [](std::int64_t r, const Member& m) { return r < m.FirstRow; });
  const int left = static_cast<int>(after - members_.begin()) - 1;
  const Member& member = members_[left];
  const int right = classes_[member.Class][member.Position + 1 + (row - member.FirstRow)];
  return {left, right};
}

const std::string& TPairRows::Text(int col, std::int64_t row) const {
  static const std::string kNothing;
  auto [left, right] = MembersAt(row);
  const Member& member = members_[col == 0 ? left : right];
  return member.Removed ? kNothing : member.Path;
}

int TPairRows::CellsOf(int member) const {
  return static_cast<int>(classes_[members_[member].Class].size()) - 1;
}

void TPairRows::Remove(const std::string& path) {
  for (Member& member : members_)
    if (member.Path == path) member.Removed = true;
}
