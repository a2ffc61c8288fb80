// Where the rewriter puts the bytes of a document: one checked write per piece.
#pragma once

#include <string>
#include <string_view>

namespace hrefwise::rewrite {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Appends `bytes`; false when they could not be written (the rewriting then stops).
  virtual bool Write(std::string_view bytes) = 0;
};

// Collects the pieces in a string, which the processing loop then writes to disk whole.
class StringSink final : public ByteSink {
 public:
  explicit StringSink(std::string& out) : out_(out) {}
  bool Write(std::string_view bytes) override {
    out_.append(bytes);
    return true;
  }

 private:
  std::string& out_;
};

}  // namespace hrefwise::rewrite
