#pragma once
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

// A record sequence that grows at its end in large chunks: nothing it holds ever moves (no reallocation
// copies a long drop, as a vector would), and a drop of half a million records takes a few dozen
// allocations rather than the one per handful of records of a deque. Indexed like a vector. A chunk is raw
// storage for ChunkSize elements, made only as far as they are appended, so that a run of appends can be
// made in place through one pointer (PrepareRun).
template <class T, std::size_t ChunkSize = 16384>
class CChunkedRecords {
 public:
  CChunkedRecords() = default;
  CChunkedRecords(const CChunkedRecords& other) {
    for (const T& value : other) push_back(value);
  }
  CChunkedRecords(CChunkedRecords&& other) noexcept { swap(other); }
  CChunkedRecords& operator=(const CChunkedRecords& other) {
    if (this != &other) {
      CChunkedRecords copy(other);
      swap(copy);
    }
    return *this;
  }
  CChunkedRecords& operator=(CChunkedRecords&& other) noexcept {
    if (this != &other) {
      clear();
      swap(other);
    }
    return *this;
  }
  ~CChunkedRecords() { clear(); }

  class const_iterator;
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = T*;
    using reference = T&;
    iterator() = default;
    iterator(CChunkedRecords* owner, std::size_t index) : owner(owner), index(index) {}
    T& operator*() const { return (*owner)[index]; }
    T* operator->() const { return &(*owner)[index]; }
    iterator& operator++() {
      ++index;
      return *this;
    }
    iterator operator++(int) {
      iterator before = *this;
      ++index;
      return before;
    }
    bool operator==(const iterator& other) const { return index == other.index; }

   private:
    CChunkedRecords* owner = nullptr;
    std::size_t index = 0;
  };
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;
    const_iterator() = default;
    const_iterator(const CChunkedRecords* owner, std::size_t index) : owner(owner), index(index) {}
    const T& operator*() const { return (*owner)[index]; }
    const T* operator->() const { return &(*owner)[index]; }
    const_iterator& operator++() {
      ++index;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++index;
      return before;
    }
    bool operator==(const const_iterator& other) const { return index == other.index; }

   private:
    const CChunkedRecords* owner = nullptr;
    std::size_t index = 0;
  };

  void push_back(const T& value) { emplace_back(value); }
  // An element made at the end, where it lies: a record built on the stack and copied in at once is read back
  // in other pieces than it was just written in, and the copy waits for the stores.
  template <class... Args>
  [[gnu::always_inline]] T& emplace_back(Args&&... args) {
    if (count % ChunkSize == 0) [[unlikely]]
      AddChunk();
    T* slot = ::new (static_cast<void*>(chunks.back() + count % ChunkSize)) T(std::forward<Args>(args)...);
    ++count;
    return *slot;
  }
  // Where up to `wanted` (at least 1) elements can be made at the end in one chunk, and in `room` how many
  // (at least 1, at most `wanted`). The caller makes the first n of them there with placement new, then
  // counts them with CommitRun(n); nothing else may change the sequence in between.
  T* PrepareRun(std::size_t wanted, std::size_t& room) {
    if (count % ChunkSize == 0) [[unlikely]]
      AddChunk();
    const std::size_t at = count % ChunkSize;
    room = std::min(wanted, ChunkSize - at);
    return chunks.back() + at;
  }
  void CommitRun(std::size_t made) { count += made; }
  void clear() {
    if constexpr (!std::is_trivially_destructible_v<T>)
      for (std::size_t i = 0; i < count; ++i) (*this)[i].~T();
    for (T* chunk : chunks) std::allocator<T>().deallocate(chunk, ChunkSize);
    chunks.clear();
    count = 0;
  }
  void swap(CChunkedRecords& other) noexcept {
    chunks.swap(other.chunks);
    std::swap(count, other.count);
  }
  std::size_t size() const { return count; }
  bool empty() const { return count == 0; }
  T& operator[](std::size_t i) { return chunks[i / ChunkSize][i % ChunkSize]; }
  const T& operator[](std::size_t i) const { return chunks[i / ChunkSize][i % ChunkSize]; }
  // f(first, n, index) for each run of elements that lie together, in order: a pass over millions of records
  // through one pointer a chunk instead of a division per element.
  template <class F>
  void ForEachRun(F&& f) {
    for (std::size_t c = 0, at = 0; at < count; ++c) {
      const std::size_t n = std::min(ChunkSize, count - at);
      f(chunks[c], n, at);
      at += n;
    }
  }
  T& back() { return (*this)[count - 1]; }
  const T& back() const { return (*this)[count - 1]; }
  iterator begin() { return {this, 0}; }
  iterator end() { return {this, count}; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, count}; }

 private:
  [[gnu::noinline]] void AddChunk() {
    chunks.push_back(nullptr);
    try {
      chunks.back() = std::allocator<T>().allocate(ChunkSize);
    } catch (...) {
      chunks.pop_back();
      throw;
    }
  }

  std::vector<T*> chunks;  // each of ChunkSize elements, made up to count
  std::size_t count = 0;
};
