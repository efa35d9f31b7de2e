// A 128-bit hash of a file's content, fed block by block, that splits a large group of files
// of one size before they are compared byte for byte. Only a split: equal hashes make no pair.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

struct THash128 {
  std::uint64_t Low = 0, High = 0;
  bool operator==(const THash128&) const = default;
};

struct THash128Hasher {
  std::size_t operator()(const THash128& h) const {
    return static_cast<std::size_t>(h.Low ^ (h.High * 31));
  }
};

// A hash that is fed a file's bytes in pieces of any length and gives the same result as when
// fed them in one piece.
class TContentHasher {
 public:
  virtual ~TContentHasher() = default;
  virtual void Add(const char* data, std::size_t size) = 0;
  virtual THash128 Result() = 0;
};

// The 128-bit MurmurHash3 of x86-64, fed in pieces.
class TMurmurHasher128 : public TContentHasher {
 public:
  void Add(const char* data, std::size_t size) override;
  THash128 Result() override;

 private:
  void Mix(const char* block);
  std::uint64_t h1_ = 0, h2_ = 0, length_ = 0;
  char tail_[16] = {};
  std::size_t tailSize_ = 0;
};
