// The answers kept for the relative links of the pages of one folder: for each link as
// written, the file path it names and its file list entry. Pages of one folder link to
// the same few files again and again (menus, style sheets, pictures).
//
// The texts of all answers lie end to end in one buffer and the answers in one flat
// table probed in place, so that keeping an answer allocates nothing once the room is
// made and forgetting them all (another folder) frees nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hrefwise::scan {

class KeptLinks {
 public:
  // At most this many answers are kept; the next one forgets them all first. Every
  // worker keeps its own, at some 90 bytes an answer: more cost a scan on fifteen
  // workers megabytes at its peak, for no time that could be measured.
  static constexpr std::size_t kMaxKept = 1024;

  // The kept answer for `link`: true, its path in `path` and its entry in `listed`.
  bool Find(std::string_view link, std::string& path, std::int32_t& listed) const;

  // Keeps the answer for `link`, which is not kept yet.
  void Keep(std::string_view link, std::string_view path, std::int32_t listed);

  // Forgets every answer.
  void Clear();

  std::size_t size() const { return answers_.size(); }

 private:
  struct Answer {
    std::uint32_t link = 0;  // offset of the link in `texts_`; the path follows it
    std::uint32_t linkSize = 0;
    std::uint32_t pathSize = 0;
    std::int32_t listed = -1;
  };
  static constexpr std::size_t kSlots = 2 * kMaxKept;  // a power of two
  // A slot: the answer's number + 1 (0: empty) and the high half of its link's hash, so
  // that a probe compares a link's text only where the hashes agree.
  struct Slot {
    std::uint32_t answer = 0;
    std::uint32_t tag = 0;
  };

  std::string_view LinkOf(const Answer& answer) const {
    return std::string_view(texts_).substr(answer.link, answer.linkSize);
  }
  // The slot of `link` (whose hash is `hash`): the one holding it, or the empty one where
  // it would go.
  std::size_t SlotOf(std::string_view link, std::uint64_t hash) const;

  std::string texts_;
  std::vector<Answer> answers_;
  std::vector<Slot> slots_;  // kSlots once the first answer is kept
};

}  // namespace hrefwise::scan
