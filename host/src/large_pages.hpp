// Offering large memory areas the system's large pages.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "asan_marks.hpp"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace host {

// The size of the system's large page.
inline constexpr std::size_t kLargePageBytes = std::size_t{2} << 20;

// Asks the system to back the whole pages of an area of at least one large
// page (2 MB) with large pages: far fewer page faults on the first touch of
// an area filled once through, and far fewer address translations missed by
// a walk over an area too large for the small pages the processor keeps. A
// hint only: where it is not taken, nothing changes.
inline void advise_large_pages(void* start, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::uintptr_t kPage = 4096;
  const auto from = (reinterpret_cast<std::uintptr_t>(start) + kPage - 1) & ~(kPage - 1);
  const auto to = (reinterpret_cast<std::uintptr_t>(start) + bytes) & ~(kPage - 1);
  if (to >= from + kLargePageBytes) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
  static_cast<void>(start);
  static_cast<void>(bytes);
#endif
}

// An allocator for the large arrays of a structure that is read at random
// once built (a search tree's nodes and records): an array of a large page
// or more starts on a large page and its whole large pages are offered the
// system's large pages, so that a walk to anywhere in it misses few address
// translations. Smaller arrays are allocated as usual.
template <class T>
struct LargePageAllocator {
  using value_type = T;

  LargePageAllocator() = default;
  template <class U>
  LargePageAllocator(const LargePageAllocator<U>&) {}

  T* allocate(std::size_t count) {
    const std::size_t bytes = count * sizeof(T);
    void* memory = ::operator new(bytes, alignment(bytes));
    if (bytes >= kLargePageBytes) advise_large_pages(memory, bytes);
    return static_cast<T*>(memory);
  }
  void deallocate(T* memory, std::size_t count) { ::operator delete(memory, alignment(count * sizeof(T))); }

  template <class U>
  bool operator==(const LargePageAllocator<U>&) const {
    return true;
  }

 private:
  static std::align_val_t alignment(std::size_t bytes) {
    constexpr std::size_t kSmall = alignof(T) > alignof(std::max_align_t) ? alignof(T) : alignof(std::max_align_t);
    return std::align_val_t{bytes >= kLargePageBytes ? kLargePageBytes : kSmall};
  }
};

// Memory from the aligned operator new, given back with its alignment.
template <std::size_t kAlignment>
struct AlignedFree {
  void operator()(std::byte* memory) const { ::operator delete(memory, std::align_val_t{kAlignment}); }
};
template <std::size_t kAlignment>
using AlignedMemoryList = std::vector<std::unique_ptr<std::byte, AlignedFree<kAlignment>>>;

// Fresh memory of `bytes` aligned to kAlignment, added to `list`; should
// either fail, nothing is left behind (the memory is owned before the list
// grows).
template <std::size_t kAlignment>
std::byte* keep_aligned(AlignedMemoryList<kAlignment>& list, std::size_t bytes) {
  std::unique_ptr<std::byte, AlignedFree<kAlignment>> memory(
      static_cast<std::byte*>(::operator new(bytes, std::align_val_t{kAlignment})));
  list.push_back(std::move(memory));
  return list.back().get();
}

// Raw memory in blocks of kBlockBytes aligned to kAlign, all given back
// when the source goes. A store's first large page of blocks (2 MB) are
// allocations of their own, so a small store stays small; the later ones
// are cut from areas of one large page each, offered the system's large
// pages, so that a walk over a large store misses few address translations.
template <std::size_t kBlockBytes, std::size_t kAlign>
class LargePageBlocks {
 public:
  static constexpr std::size_t kBlocksPerPage = kLargePageBytes / kBlockBytes;
  static_assert(kLargePageBytes % kBlockBytes == 0, "blocks tile a large page");
  static_assert(kBlockBytes % kAlign == 0 && kAlign <= kLargePageBytes, "every block of an area is aligned");

  // A fresh block, unfilled.
  std::byte* next() {
    if (small_.size() < kBlocksPerPage) return keep_aligned(small_, kBlockBytes);
    if (areas_.empty() || area_used_ == kBlocksPerPage) {
      advise_large_pages(keep_aligned(areas_, kLargePageBytes), kLargePageBytes);
      area_used_ = 0;
    }
    return areas_.back().get() + kBlockBytes * area_used_++;
  }

 private:
  AlignedMemoryList<kAlign> small_;
  AlignedMemoryList<kLargePageBytes> areas_;
  std::size_t area_used_ = 0;  // blocks cut from the newest area
};

// Blocks of any size, handed out to several stores of one kind (the member
// cells of the classic boundaries of a context) and kept for the next block
// of the same size when given back, until the source goes. Like
// LargePageBlocks, the first large page of blocks are allocations of their
// own (a small user stays small); the later ones are cut side by side from
// areas of one large page each, offered the system's large pages: a walk over
// many stores' records then misses few address translations, and filling
// them takes a fault per large page, not one per small page.
class LargePageAreas {
 public:
  static constexpr std::size_t kAlign = 64;

  LargePageAreas() = default;
  LargePageAreas(const LargePageAreas&) = delete;
  LargePageAreas& operator=(const LargePageAreas&) = delete;
  // Every block has been given back (its stores went first); the memory
  // goes back whole, the marks of the kept blocks lifted first.
  ~LargePageAreas() {
    for (auto& [size, first] : kept_)
      for (Link* block = first; block; block = block->next) asan_mark_live(block, size);
  }

  // A block of `bytes`, aligned to kAlign.
  std::byte* take(std::size_t bytes) {
    bytes = rounded(bytes);
    if (Link*& first = kept(bytes); first) {
      Link* block = first;
      first = block->next;
      asan_mark_live(block, bytes);
      return reinterpret_cast<std::byte*>(block);
    }
    if (own_bytes_ < kLargePageBytes || bytes > kLargePageBytes) {
      std::byte* block = keep_aligned(own_, bytes);
      own_bytes_ += bytes;
      return block;
    }
    if (areas_.empty() || area_used_ + bytes > kLargePageBytes) {
      advise_large_pages(keep_aligned(areas_, kLargePageBytes), kLargePageBytes);
      area_used_ = 0;
    }
    std::byte* block = areas_.back().get() + area_used_;
    area_used_ += bytes;
    return block;
  }
  // The block, of the size it was taken with, kept for the next of its size.
  void give(std::byte* block, std::size_t bytes) {
    if (!block) return;
    bytes = rounded(bytes);
    Link*& first = kept(bytes);
    first = ::new (block) Link{first};
    asan_mark_dead(first + 1, bytes - sizeof(Link));
  }

 private:
  struct Link {
    Link* next;
  };
  static std::size_t rounded(std::size_t bytes) {
    return (std::max(bytes, sizeof(Link)) + kAlign - 1) / kAlign * kAlign;
  }
  // The kept blocks of one size: the sizes asked are few (a store's blocks
  // double up to a largest), so they are found in a short list.
  Link*& kept(std::size_t bytes) {
    for (auto& [size, first] : kept_)
      if (size == bytes) return first;
    return kept_.emplace_back(bytes, nullptr).second;
  }

  std::vector<std::pair<std::size_t, Link*>> kept_;
  AlignedMemoryList<kAlign> own_;
  AlignedMemoryList<kLargePageBytes> areas_;
  std::size_t own_bytes_ = 0;  // bytes of the blocks allocated on their own
  std::size_t area_used_ = 0;  // bytes cut from the newest area
};

}  // namespace host
