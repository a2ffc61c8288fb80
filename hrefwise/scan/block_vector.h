// A sequence that grows by whole blocks of fixed size: appending never moves the elements
// already there (a record's address stays valid while the sequence grows), and growth
// never holds the old and the new storage at once, as a doubling vector does when it
// copies. Indexing is a shift and a mask.
#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

namespace hrefwise::scan {

template <typename T, std::size_t kBlockBits = 10>
class BlockVector {
 public:
  static constexpr std::size_t kBlockSize = std::size_t{1} << kBlockBits;

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;

    const_iterator() = default;
    const_iterator(const BlockVector* owner, std::size_t index) : owner_(owner), index_(index) {}
    reference operator*() const { return (*owner_)[index_]; }
    pointer operator->() const { return &(*owner_)[index_]; }
    const_iterator& operator++() {
      ++index_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++index_;
      return before;
    }
    bool operator==(const const_iterator& other) const { return index_ == other.index_; }

   private:
    const BlockVector* owner_ = nullptr;
    std::size_t index_ = 0;
  };

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  const T& operator[](std::size_t index) const {
    return blocks_[index >> kBlockBits][index & (kBlockSize - 1)];
  }
  T& operator[](std::size_t index) {
    return blocks_[index >> kBlockBits][index & (kBlockSize - 1)];
  }
  const T& front() const { return (*this)[0]; }
  const T& back() const { return (*this)[size_ - 1]; }

  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size_}; }

  void push_back(const T& value) {
    if ((size_ & (kBlockSize - 1)) == 0 && (size_ >> kBlockBits) == blocks_.size()) {
      blocks_.push_back(std::make_unique<T[]>(kBlockSize));
    }
    (*this)[size_] = value;
    ++size_;
  }

  // Empties the sequence; the first block is kept for what comes next.
  void clear() {
    if (blocks_.size() > 1) {
      blocks_.resize(1);
    }
    size_ = 0;
  }

 private:
  std::vector<std::unique_ptr<T[]>> blocks_;
  std::size_t size_ = 0;
};

}  // namespace hrefwise::scan
