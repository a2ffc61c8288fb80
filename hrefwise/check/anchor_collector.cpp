#include "hrefwise/check/anchor_collector.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "hrefwise/check/html_text.h"
#include "shared/text/document_buffer.h"

namespace hrefwise::check {
namespace {

using shared::text::EqualsNoCase;

// What a character is to the tag reader, one table lookup each.
enum : unsigned char {
  kSpace = 1,          // white space between attributes
  kEndsTagName = 2,    // white space, '/' or '>'
  kEndsAttrName = 4,   // white space, '/', '>' or '='
  kEndsBareValue = 8,  // white space or '>'
};
constexpr auto kClasses = [] {
  std::array<unsigned char, 256> table{};
  for (unsigned char ch : {' ', '\t', '\n', '\r', '\f'}) {
    table[ch] = kSpace | kEndsTagName | kEndsAttrName | kEndsBareValue;
  }
  table['/'] = kEndsTagName | kEndsAttrName;
  table['>'] = kEndsTagName | kEndsAttrName | kEndsBareValue;
  table['='] = kEndsAttrName;
  return table;
}();

bool Is(char ch, unsigned char what) {
  return (kClasses[static_cast<unsigned char>(ch)] & what) != 0;
}

bool IsSpace(char ch) {
  return Is(ch, kSpace);
}

bool IsAsciiLetter(char ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

// The first "</script" (any case) at or after `from`, or npos.
std::size_t FindScriptEnd(std::string_view text, std::size_t from) {
  while (true) {
    const std::size_t at = text.find("</", from);
    if (at == std::string_view::npos) {
      return at;
    }
    if (EqualsNoCase(text.substr(at + 2, 6), "script")) {
      return at;
    }
    from = at + 2;
  }
}

// Finds the "<" of a text itself, sixteen bytes at a time: tags stand a few characters
// apart in most pages, too close for a library search to pay for its call.
class SearchedTagStarts {
 public:
  explicit SearchedTagStarts(std::string_view text) : text_(text) {}

  // The first "<" at or after `i`, or the text's size.
  std::size_t Next(std::size_t i) const {
    const char* data = text_.data();
    const std::size_t size = text_.size();
#if defined(__SSE2__)
    const __m128i angle = _mm_set1_epi8('<');
    for (; i + 16 <= size; i += 16) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
      const auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, angle)));
      if (mask != 0) {
        return i + static_cast<std::size_t>(__builtin_ctz(mask));
      }
    }
#endif
    while (i < size && data[i] != '<') {
      ++i;
    }
    return i;
  }

 private:
  std::string_view text_;
};

// Takes the "<" of a text from a list of all of them in order (a scan's table of the
// page): the page is not searched a second time.
class ListedTagStarts {
 public:
  ListedTagStarts(std::string_view text, const std::vector<std::uint32_t>& starts)
      : size_(text.size()), starts_(starts) {}

  // The first "<" at or after `i`, or the text's size; `i` never goes back.
  std::size_t Next(std::size_t i) {
    while (next_ < starts_.size() && starts_[next_] < i) {
      ++next_;
    }
    return next_ < starts_.size() ? starts_[next_] : size_;
  }

 private:
  std::size_t size_;
  const std::vector<std::uint32_t>& starts_;
  std::size_t next_ = 0;
};

template <class Found, class TagStarts>
class TagReader {
 public:
  TagReader(std::string_view text, TagStarts starts, const Found& found)
      : text_(text), starts_(starts), found_(found) {}

  void Run() {
    std::size_t i = 0;
    while ((i = starts_.Next(i)) < text_.size()) {
      // Compared a character at a time: a library call for each "<" cost more than the
      // rest of the reading.
      if (i + 3 < text_.size() && text_[i + 1] == '!' && text_[i + 2] == '-' &&
          text_[i + 3] == '-') {
        const std::size_t end = text_.find("-->", i + 4);
        i = end == std::string_view::npos ? text_.size() : end + 3;
      } else if (i + 1 < text_.size() && IsAsciiLetter(text_[i + 1])) {
        i = ReadTag(i + 1);
      } else {
        ++i;
      }
    }
  }

 private:
  // Reads the start tag whose name begins at `at`; returns where reading goes on.
  std::size_t ReadTag(std::size_t at) {
    std::size_t i = at;
    while (i < text_.size() && !Is(text_[i], kEndsTagName)) {
      ++i;
    }
    const std::string_view name = text_.substr(at, i - at);
    const bool isA = EqualsNoCase(name, "a");
    while (i < text_.size()) {
      while (i < text_.size() && (IsSpace(text_[i]) || text_[i] == '/')) {
        ++i;
      }
      if (i >= text_.size()) {
        return i;
      }
      if (text_[i] == '>') {
        ++i;
        break;
      }
      const std::size_t nameStart = i;
      ++i;  // an attribute name may begin with '='
      while (i < text_.size() && !Is(text_[i], kEndsAttrName)) {
        ++i;
      }
      const std::string_view attribute = text_.substr(nameStart, i - nameStart);
      std::size_t j = i;
      while (j < text_.size() && IsSpace(text_[j])) {
        ++j;
      }
      if (j >= text_.size() || text_[j] != '=') {
        continue;  // an attribute without a value
      }
      i = j + 1;
      while (i < text_.size() && IsSpace(text_[i])) {
        ++i;
      }
      std::string_view value;
      if (i < text_.size() && (text_[i] == '"' || text_[i] == '\'')) {
        const std::size_t close = text_.find(text_[i], i + 1);
        const std::size_t end = close == std::string_view::npos ? text_.size() : close;
        value = text_.substr(i + 1, end - i - 1);
        i = end + 1;
      } else {
        const std::size_t start = i;
        while (i < text_.size() && !Is(text_[i], kEndsBareValue)) {
          ++i;
        }
        value = text_.substr(start, i - start);
      }
      if (EqualsNoCase(attribute, "id") || (isA && EqualsNoCase(attribute, "name"))) {
        if (value.find('&') == std::string_view::npos) {
          found_(value);
        } else {
          found_(DecodeCharacterReferences(value));
        }
      }
    }
    if (EqualsNoCase(name, "script")) {
      const std::size_t end = FindScriptEnd(text_, i);
      return end == std::string_view::npos ? text_.size() : end;
    }
    return i;
  }

  std::string_view text_;
  TagStarts starts_;
  const Found& found_;
};

// The text an 8-bit page is read in: its bytes up to the search limit.
std::string_view PageText(const shared::text::DocumentBuffer& document) {
  return std::string_view(document.bytes.data(),
                          static_cast<std::size_t>(shared::text::SearchLimit(document)));
}

}  // namespace

void ForEachAnchor(std::string_view text, const std::function<void(std::string_view)>& found) {
  using Found = std::function<void(std::string_view)>;
  TagReader<Found, SearchedTagStarts>(text, SearchedTagStarts(text), found).Run();
}

void ForEachAnchor(std::string_view text, const std::vector<std::uint32_t>& tagStarts,
                   const std::function<void(std::string_view)>& found) {
  using Found = std::function<void(std::string_view)>;
  TagReader<Found, ListedTagStarts>(text, ListedTagStarts(text, tagStarts), found).Run();
}

std::vector<std::uint64_t> AnchorIndex::PageDigests(std::int32_t page,
                                                    const shared::text::DocumentBuffer& document) {
  std::vector<std::uint64_t> digests;
  const auto add = [&](std::string_view name) { digests.push_back(Digest(page, name)); };
  const std::string wide = document.isWide ? WideDocumentAsUtf8(document) : std::string();
  const std::string_view text = document.isWide ? std::string_view(wide) : PageText(document);
  TagReader<decltype(add), SearchedTagStarts>(text, SearchedTagStarts(text), add).Run();
  return digests;
}

std::vector<std::uint64_t> AnchorIndex::PageDigests(std::int32_t page,
                                                    const scan::DocumentIndex& index) {
  const shared::text::DocumentBuffer& document = index.document();
  if (document.isWide) {
    return PageDigests(page, document);  // read in UTF-8, where the table's places differ
  }
  std::vector<std::uint64_t> digests;
  const auto add = [&](std::string_view name) { digests.push_back(Digest(page, name)); };
  const std::string_view text = PageText(document);
  TagReader<decltype(add), ListedTagStarts>(text, ListedTagStarts(text, index.TagStarts()), add)
      .Run();
  return digests;
}

void AnchorIndex::AddDigests(std::int32_t page, const std::vector<std::uint64_t>& digests) {
  const auto index = static_cast<std::size_t>(page);
  if (read_.size() <= index) {
    read_.resize(index + 1, false);
  }
  read_[index] = true;
  for (std::uint64_t digest : digests) {
    Add(digest);
  }
}

void AnchorIndex::AddPage(std::int32_t page, const shared::text::DocumentBuffer& document) {
  AddDigests(page, PageDigests(page, document));
}

bool AnchorIndex::PageRead(std::int32_t page) const {
  const auto index = static_cast<std::size_t>(page);
  return index < read_.size() && read_[index];
}

std::uint64_t AnchorIndex::Digest(std::int32_t page, std::string_view name) {
  // The library's string hash (64 bits) with the page number mixed in and the bits
  // stirred once more.
  std::uint64_t h = std::hash<std::string_view>{}(name);
  h ^= (static_cast<std::uint64_t>(static_cast<std::uint32_t>(page)) + 1) * 0x9E3779B97F4A7C15ull;
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return h == 0 ? 1 : h;
}

void AnchorIndex::Add(std::uint64_t digest) {
  if ((used_ + 1) * 2 > slots_.size()) {
    std::vector<std::uint64_t> old = std::move(slots_);
    slots_.assign(old.empty() ? 1024 : old.size() * 2, 0);
    used_ = 0;
    for (std::uint64_t kept : old) {
      if (kept != 0) {
        Add(kept);
      }
    }
  }
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = digest & mask;; i = (i + 1) & mask) {
    if (slots_[i] == digest) {
      return;
    }
    if (slots_[i] == 0) {
      slots_[i] = digest;
      ++used_;
      return;
    }
  }
}

bool AnchorIndex::Has(std::int32_t page, std::string_view name) const {
  if (AlwaysPresent(name)) {
    return true;
  }
  if (slots_.empty()) {
    return false;
  }
  const std::uint64_t digest = Digest(page, name);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = digest & mask;; i = (i + 1) & mask) {
    if (slots_[i] == digest) {
      return true;
    }
    if (slots_[i] == 0) {
      return false;
    }
  }
}

bool AnchorIndex::SortedHave(const std::vector<std::uint64_t>& sortedDigests, std::int32_t page,
                             std::string_view name) {
  return AlwaysPresent(name) ||
         std::binary_search(sortedDigests.begin(), sortedDigests.end(), Digest(page, name));
}

bool AlwaysPresent(std::string_view name) {
  return name.empty() || EqualsNoCase(name, "top");
}

}  // namespace hrefwise::check
