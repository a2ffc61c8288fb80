// The file types offered by the dialogs that pick pages and pictures (adding files to the
// list, and browsing for a replacement on the results page), first entry in force.
#pragma once

#include <vector>

#include "platform/prompts.h"

namespace hrefwise::shell {

inline const std::vector<platform::FileFilter>& HtmlRelatedFileFilters() {
  static const std::vector<platform::FileFilter> filters = {
      {"All HTML-related Files (*.htm, *.html, *.shtml, *.gif, *.jpg, *.png, *.css, *.js)",
       "*.htm;*.html;*.shtml;*.gif;*.jpg;*.png;*.css;*.js"},
      {"HTML Files (*.htm, *.html, *.shtml)", "*.htm;*.html;*.shtml"},
      // The label names four kinds and the pattern three, as the program always had it.
      {"Image Files (*.gif, *.jpg, *.png, *.bmp)", "*.gif;*.jpg;*.png"},
      {"Style Sheets (*.css)", "*.css"},
      {"JavaScript Files (*.js)", "*.js"},
      {"All Files (*.*)", "*.*"},
  };
  return filters;
}

}  // namespace hrefwise::shell
