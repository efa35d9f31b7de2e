// MurmurHash3 (x86-64, 128 bits) with the bytes that do not fill a 16-byte block kept until
// the next piece, so that the cut between pieces does not change the hash.
#include "ContentHash.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr std::uint64_t kC1 = 0x87c37b91114253d5ull, kC2 = 0x4cf5ad432745937full;

std::uint64_t RotateLeft(std::uint64_t x, int r) {
  return (x << r) | (x >> (64 - r));
}

std::uint64_t FinalMix(std::uint64_t k) {
  k ^= k >> 33;
  k *= 0xff51afd7ed558ccdull;
  k ^= k >> 33;
  k *= 0xc4ceb9fe1a85ec53ull;
  k ^= k >> 33;
  return k;
}

// The words are taken little-endian, as both targets store them.
std::uint64_t Word(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

std::uint64_t MixK1(std::uint64_t k1) {
  return RotateLeft(k1 * kC1, 31) * kC2;
}
std::uint64_t MixK2(std::uint64_t k2) {
  return RotateLeft(k2 * kC2, 33) * kC1;
}
}  // namespace

void TMurmurHasher128::Mix(const char* block) {
  h1_ ^= MixK1(Word(block));
  h1_ = RotateLeft(h1_, 27) + h2_;
  h1_ = h1_ * 5 + 0x52dce729;
  h2_ ^= MixK2(Word(block + 8));
  h2_ = RotateLeft(h2_, 31) + h1_;
  h2_ = h2_ * 5 + 0x38495ab5;
}

void TMurmurHasher128::Add(const char* data, std::size_t size) {
  length_ += size;
  if (tailSize_ > 0) {
    std::size_t take = std::min(size, sizeof tail_ - tailSize_);
    std::memcpy(tail_ + tailSize_, data, take);
    tailSize_ += take;
    data += take;
    size -= take;
    if (tailSize_ < sizeof tail_) return;
    Mix(tail_);
    tailSize_ = 0;
  }
  for (; size >= 16; data += 16, size -= 16) Mix(data);
  std::memcpy(tail_, data, size);
  tailSize_ = size;
}

THash128 TMurmurHasher128::Result() {
  char last[16] = {};
  std::memcpy(last, tail_, tailSize_);
  std::uint64_t h1 = h1_, h2 = h2_;
  if (tailSize_ > 8) h2 ^= MixK2(Word(last + 8));
  if (tailSize_ > 0) h1 ^= MixK1(Word(last));
  h1 ^= length_;
  h2 ^= length_;
  h1 += h2;
  h2 += h1;
  h1 = FinalMix(h1);
  h2 = FinalMix(h2);
  h1 += h2;
  h2 += h1;
  return {h1, h2};
}
