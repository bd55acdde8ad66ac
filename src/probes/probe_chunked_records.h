#pragma once
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

// A record sequence that grows at its end in large chunks: nothing it holds ever moves (no reallocation
// copies a long drop, as a vector would), and a drop of half a million records takes a few dozen
// allocations rather than the one per handful of records of a deque. Indexed like a vector.
template <class T, std::size_t ChunkSize = 16384>
class CChunkedRecords {
 public:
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

  void push_back(const T& value) {
    if (count % ChunkSize == 0) [[unlikely]]
      AddChunk();
    chunks.back().push_back(value);
    ++count;
  }
  // An element made at the end, where it lies: a record built on the stack and copied in at once is read back
  // in other pieces than it was just written in, and the copy waits for the stores.
  // Always inlined: a vector's own growth, never taken here, makes it look too large to inline.
  template <class... Args>
  [[gnu::always_inline]] T& emplace_back(Args&&... args) {
    if (count % ChunkSize == 0) [[unlikely]]
      AddChunk();
    ++count;
    return chunks.back().emplace_back(std::forward<Args>(args)...);
  }
  void clear() {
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
  T& back() { return (*this)[count - 1]; }
  const T& back() const { return (*this)[count - 1]; }
  iterator begin() { return {this, 0}; }
  iterator end() { return {this, count}; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, count}; }

 private:
  [[gnu::noinline]] void AddChunk() {
    chunks.emplace_back();
    chunks.back().reserve(ChunkSize);
  }

  std::vector<std::vector<T>> chunks;
  std::size_t count = 0;
};
