#pragma once
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

// Lines of a file as views into its bytes, found one at a time as a caller
// walks them: the memory is the bytes, however many lines they hold.
namespace vt::lines {

// Finds the line that starts at `pos`: sets `line` and moves `pos` past the
// line's end. False when no line is left.
using Splitter = bool (*)(std::string_view bytes, std::size_t& pos, std::string_view& line);

// Text-file lines: CR LF, a lone CR or a lone LF ends a line, so files from
// Windows and Linux editors read alike; the last line needs no end.
bool nextTextLine(std::string_view bytes, std::size_t& pos, std::string_view& line);

// The lines of bytes that the range does not own.
class LineRange {
 public:
  class iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using iterator_concept = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using reference = std::string_view;

    iterator() = default;
    iterator(std::string_view bytes, Splitter split) : bytes_(bytes), split_(split) { ++*this; }
    std::string_view operator*() const { return line_; }
    iterator& operator++() {
      if (!split_(bytes_, pos_, line_)) split_ = nullptr;
      return *this;
    }
    iterator operator++(int) {
      iterator was = *this;
      ++*this;
      return was;
    }
    // Only iterators of the same range compare.
    bool operator==(const iterator& o) const {
      return split_ == nullptr ? o.split_ == nullptr : o.split_ != nullptr && pos_ == o.pos_;
    }

   private:
    std::string_view bytes_;
    Splitter split_ = nullptr;  // none at the end
    std::size_t pos_ = 0;
    std::string_view line_;
  };

  explicit LineRange(std::string_view bytes, Splitter split = nextTextLine)
      : bytes_(bytes), split_(split) {}
  iterator begin() const { return iterator(bytes_, split_); }
  iterator end() const { return {}; }

 private:
  std::string_view bytes_;
  Splitter split_;
};

// A file's bytes kept whole, walked as lines by the rule it was read by.
class Lines {
 public:
  Lines() = default;
  explicit Lines(std::string bytes, Splitter split = nextTextLine)
      : bytes_(std::move(bytes)), split_(split) {}
  LineRange::iterator begin() const { return range().begin(); }
  LineRange::iterator end() const { return range().end(); }
  LineRange range() const { return LineRange(bytes_, split_); }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
  Splitter split_ = nextTextLine;
};

}  // namespace vt::lines
