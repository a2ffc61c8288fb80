// A scan observer that hands every URL value and every scanned document to a
// LinkChecker, on top of whatever observer `Base` is (the command line's progress
// line, or a quiet one in tests).
#pragma once

#include <utility>

#include "hrefwise/check/link_checker.h"

namespace hrefwise::check {

template <class Base>
class CheckingObserver : public Base {
 public:
  template <class... BaseArguments>
  explicit CheckingObserver(LinkChecker& checker, BaseArguments&&... arguments)
      : Base(std::forward<BaseArguments>(arguments)...), checker_(checker) {}

  void DocumentRead(std::int32_t fileIndex, const shared::text::DocumentBuffer& document) override {
    Base::DocumentRead(fileIndex, document);
    checker_.DocumentRead(fileIndex, document);
  }
  void UrlTaken(const shared::text::DocumentBuffer& document, const scan::TakenUrl& url) override {
    checker_.UrlTaken(document, url);
  }
  bool WantsTakenUrls() const override { return !checker_.StudiesOnWorkers(); }
  void DocumentScanned(std::int32_t fileIndex,
                       const shared::text::DocumentBuffer& document) override {
    checker_.DocumentScanned(fileIndex, document);
  }

 private:
  LinkChecker& checker_;
};

}  // namespace hrefwise::check
