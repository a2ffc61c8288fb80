// Fast answers to the searches that the scanners repeat many times over one document.
//
// The scanners search a page once per tag kind, look for script blocks around every tag
// they meet and test every URL in script text for a comment. Done literally, that reads
// a page of a few hundred kilobytes thousands of times. A DocumentIndex answers the same
// questions with results identical to the character-level rules: every "<" of the
// document is listed once (on first use), grouped by the letter after it, so that FindTag
// looks only at the tags whose name can match; the script blocks and the comment marks
// are likewise found once per document and looked up by binary search afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "shared/text/document_buffer.h"

namespace hrefwise::scan {

class DocumentIndex {
 public:
  explicit DocumentIndex(const shared::text::DocumentBuffer& document);

  const shared::text::DocumentBuffer& document() const { return document_; }
  int Width() const { return document_.Width(); }

  // Exactly shared::text::FindTag.
  std::int64_t FindTag(std::string_view keyword, std::int64_t start) const;

  // True when "<" + `keyword` stands at `position`, that is FindTag(keyword, position)
  // == position, found without searching further.
  bool TagAt(std::string_view keyword, std::int64_t position) const;

  // The next "<" + `name` at or after `start` that does not stand inside a script block,
  // or -1. A block runs from a "<SCRIPT" opener to the first "</SCRIPT" closer after it;
  // the next block begins with the first opener after that closer. An opener without a
  // closer makes the rest of the document script.
  std::int64_t FindTagOutsideScripts(std::string_view name, std::int64_t start);

  // Exactly FindTag("/SCRIPT", start), from a list of the closers made on first use.
  std::int64_t FindScriptCloser(std::int64_t start);

  // Every "<" of the document in order (in a UTF-16 document the U+003C units): the table
  // the tag searches use, made here if no search has made it yet.
  const std::vector<std::uint32_t>& TagStarts() const;

  // True when `position` lies in a script comment: a "//" earlier on its line (or at
  // it), or a block comment around it, judged by the next "/*" and "*/" after it.
  bool IsInScriptComment(std::int64_t position);

 private:
  struct ScriptBlock {
    std::int64_t open;
    std::int64_t close;  // -1: no closer, the block runs to the end
  };
  void BuildTagTable() const;
  // FindTag by stepping through the "<" from `start` (even in a UTF-16 document, and
  // after the empty keyword's step).
  std::int64_t FindTagDirectly(std::string_view keyword, std::int64_t start) const;
  // The first entry of the sorted range that is at or after `from`.
  static const std::uint32_t* FirstFrom(const std::uint32_t* begin, const std::uint32_t* end,
                                        std::int64_t from);
  void BuildScriptBlocks();
  void BuildCommentMarks();
  // The first position >= `from` (in character steps) of `marks`, or -1.
  static std::int64_t NextMark(const std::vector<std::uint32_t>& marks, std::int64_t from);

  const shared::text::DocumentBuffer& document_;
  std::int64_t limit_;

  // Tag searches answered directly before the table is built: none. Every page scan
  // makes dozens, and the walks before the table each cost about as much as the table.
  static constexpr int kPlainSearchesBeforeTable = 0;
  mutable int plainSearches_ = 0;
  // Every "<" that the searches see (in a UTF-16 document the unit U+003C), in order.
  mutable bool tagTableBuilt_ = false;
  mutable std::vector<std::uint32_t> tagStarts_;
  // The same positions grouped by the character after the "<" mapped to upper case
  // (only those with a character after them), in order within each group: group c is
  // tagsByLetter_[letterStart_[c]] up to tagsByLetter_[letterStart_[c + 1]].
  mutable std::vector<std::uint32_t> tagsByLetter_;
  mutable std::array<std::uint32_t, 257> letterStart_{};
  // The scanners search forward: per group (256: all tag starts) the answer of the last
  // lookup, the index of the first entry at or after `from`, from which a later lookup
  // with a start at or after `from` goes on instead of searching the whole group again.
  struct Hint {
    std::uint32_t index;
    std::int64_t from;
  };
  mutable std::array<Hint, 257> hints_{};
  // The first entry at or after `from` of group `group` (`begin` to `end`).
  const std::uint32_t* FirstFromHinted(int group, const std::uint32_t* base,
                                       const std::uint32_t* begin, const std::uint32_t* end,
                                       std::int64_t from) const;

  bool scriptBlocksBuilt_ = false;
  std::vector<ScriptBlock> scriptBlocks_;

  bool closersBuilt_ = false;
  std::vector<std::uint32_t> closers_;

  bool commentMarksBuilt_ = false;
  // The runs of text that a "//" comments out: from the first "//" of a line (at
  // `start`) to the line break that ends it (at `end`) or the end of the text; in order.
  struct LineComment {
    std::uint32_t start;
    std::uint32_t end;
  };
  std::vector<LineComment> lineComments_;
  std::vector<std::uint32_t> blockOpens_;   // positions of "/*"
  std::vector<std::uint32_t> blockCloses_;  // positions of "*/"
};

}  // namespace hrefwise::scan
