// Test helpers of the scan folder: documents in the three encodings, an observer that
// records what the scan reports, and a scan context over a list of made-up paths.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hrefwise/scan/scan_options.h"
#include "shared/fs/file_system.h"
#include "shared/text/document_buffer.h"

namespace hrefwise::scan::testing {

enum class Encoding { Ansi, Utf16Le, Utf16Be };
inline constexpr Encoding kEncodings[] = {Encoding::Ansi, Encoding::Utf16Le, Encoding::Utf16Be};

// The ASCII text as a file of that encoding (UTF-16 with its byte-order mark).
inline std::string EncodeText(const std::string& text, Encoding encoding) {
  if (encoding == Encoding::Ansi) {
    return text;
  }
  std::string bytes = encoding == Encoding::Utf16Le ? "\xff\xfe" : "\xfe\xff";
  for (char ch : text) {
    if (encoding == Encoding::Utf16Le) {
      bytes.push_back(ch);
      bytes.push_back('\0');
    } else {
      bytes.push_back('\0');
      bytes.push_back(ch);
    }
  }
  return bytes;
}

inline shared::text::DocumentBuffer MakeDocument(const std::string& text, Encoding encoding) {
  return *shared::text::DocumentFromBytes(EncodeText(text, encoding));
}

// The byte offset of character `index` of the text in its encoded document.
inline std::int64_t Offset(std::int64_t index, Encoding encoding) {
  return encoding == Encoding::Ansi ? index : 2 + 2 * index;
}

class RecordingObserver : public ScanObserver {
 public:
  void AddLogLine(const std::string& line) override { log.push_back(line); }
  void SetFileProgress(std::int32_t index, std::int32_t count) override {
    fileProgress.push_back({index, count});
  }
  void SetStepProgress(std::int32_t step, std::int32_t steps) override {
    stepProgress.push_back({step, steps});
  }
  bool PollEscape() override { return ++polls == escapeAtPoll; }

  std::vector<std::string> log;
  std::vector<std::pair<std::int32_t, std::int32_t>> fileProgress;
  std::vector<std::pair<std::int32_t, std::int32_t>> stepProgress;
  int polls = 0;
  int escapeAtPoll = -1;  // the poll (1-based) that reports Esc; -1: never
};

// A file list of the given paths and a context over it (Posix paths).
struct Scene {
  explicit Scene(std::vector<std::string> paths, shared::fs::FileSystem* fileSystem = nullptr)
      : context{files,
                table,
                options,
                observer,
                fileSystem ? *fileSystem : shared::fs::RealFileSystem(),
                shared::text::PathStyle::Posix} {
    context.scratch = &scratch;
    for (std::string& path : paths) {
      files.Append(std::move(path));
    }
  }
  setup::FileList files;
  LinkTable table;
  ScanOptions options;
  RecordingObserver observer;
  ClassifyCache scratch;
  ScanContext context;
};

// The records of a scene's table, kept after the scene has gone (a record's texts live
// in its table).
struct KeptRecords {
  explicit KeptRecords(LinkTable&& from) : table(std::move(from)) {}
  std::size_t size() const { return table.records().size(); }
  bool empty() const { return table.records().empty(); }
  const LinkRecord& operator[](std::size_t index) const { return table.records()[index]; }
  const LinkRecord& back() const { return table.records().back(); }
  LinkRecords::const_iterator begin() const { return table.records().begin(); }
  LinkRecords::const_iterator end() const { return table.records().end(); }

  LinkTable table;
};

struct ExpectedRecord {
  std::string newText;
  std::string foundText;
  std::int32_t tagPos;
  std::int64_t valuePos;  // character index in the text (converted per encoding)
  std::int32_t valueLength;
  std::int32_t quoteWidth;
};

// The two texts of a record, as the tests of classification compare them.
struct Made {
  std::string newText;
  std::string foundText;
};

inline void Expect(const std::vector<Made>& actual, const std::vector<Made>& expected,
                   const std::string& what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(actual[i].newText, expected[i].newText) << what << " #" << i;
    EXPECT_EQ(actual[i].foundText, expected[i].foundText) << what << " #" << i;
  }
}

}  // namespace hrefwise::scan::testing
