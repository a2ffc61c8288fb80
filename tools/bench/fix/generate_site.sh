#!/usr/bin/env bash
# Writes a site of PAGES pages (default 5000) below FOLDER for the benchmarks and the
# round trip: pages in 50 folders, each with a sound link, a link to a page of another
# folder written as if it stood beside it (which the same-name search repairs), an image
# under a wrong folder, a style sheet, and one link that nothing can repair.
#
# With PAGE_KB (the scan benchmark: 100) each page is filled to about that many
# kilobytes with paragraphs of text that carry links of the kinds the scan looks for
# (tags, STYLE blocks, script strings, web addresses, mailto:, fragments), about one link
# in five broken; one page in twenty carries a "saved from url" comment naming the address
# it was saved from, and other pages link to it by that address. A script and a second
# style sheet are added for every folder.
# Usage: generate_site.sh FOLDER [PAGES] [PAGE_KB]
set -euo pipefail
folder=${1:?usage: generate_site.sh FOLDER [PAGES] [PAGE_KB]}
pages=${2:-5000}
page_kb=${3:-0}
mkdir -p "$folder/img"
printf 'GIF89a' > "$folder/img/logo.gif"
printf 'body { background: url("../img/logo.gif") }\n' > "$folder/site.css"
awk -v root="$folder" -v pages="$pages" -v pagekb="$page_kb" '
function savedfrom(n) {  # the web address page n was saved from, when it was
  return sprintf("http://www.example.com/d%d/p%05d.htm", n % folders, n)
}
function unit(i, u, f,    other, sf, s, k) {  # about 2.5 KB of text with about ten links
  other = (i + u + 1) % pages
  sf = int((i + u * 7) % pages / 20) * 20  # a page that carries the saved-from comment
  s = sprintf("<p class=text>Paragraph %d of page %d: <a href=\"p%05d.htm\">a page beside it</a>, ", u, i, (i + folders) % pages)
  s = s sprintf("<A HREF=\"../d%d/p%05d.htm#part%d\">another folder</A>.\n", other % folders, other, u)
  for (k = 0; k < 16; k++) s = s "Some <b>ordinary</b> text of the page, written<br>to be read by people and passed over by the scan.\n"
  s = s sprintf("<img src=\"../img/logo.gif\" alt=\"logo %d\"> <img src=\"images/gone%d.gif\">\n", u, u)
  s = s sprintf("<table background=\"../img/logo.gif\"><tr><td>cell %d</td></tr></table>\n", u)
  s = s sprintf("<map name=m%d><area href=\"../d%d/p%05d.htm\" shape=rect coords=\"0,0,9,9\"></map></p>\n", u, other % folders, other)
  if (u % 2 == 0) s = s sprintf("<a href=\"missing%d_%d.htm\">gone</a>\n", i, u)
  if (u % 4 == 0) {
    s = s "<style type=\"text/css\"><!-- .box { background: url(../img/logo.gif) } .b2 { background: url(\"img/lost.gif\") } --></style>\n"
    s = s sprintf("<script type=\"text/javascript\">var home = \"%s\"; // \"http://www.example.com/old.htm\"\nvar n = %d < 3;</script>\n", savedfrom(sf), u)
    # repairs: a web address of a saved page, and a page of another folder named as if beside
    s = s sprintf("<a href=\"%s\">its web address</a> <area href=\"p%05d.htm\">\n", savedfrom(sf), other)
    s = s sprintf("<a href=\"mailto:team@example.com\">write</a> <a href=\"#top\">top</a> <a href=\"http://www.elsewhere.org/page%d.html\">the web</a>\n", u)
  }
  return s
}
BEGIN {
  folders = 50
  for (f = 0; f < folders; f++) {
    system("mkdir -p \"" root "/d" f "\"")
    if (pagekb > 0) {
      js = sprintf("%s/d%d/menu.js", root, f)
      printf "var pages = [\"%s\", \"http://www.elsewhere.org/\", \"file:///nowhere/x.htm\"];\n", savedfrom(f) > js
      printf "// \"http://www.example.com/commented.htm\"\ndocument.write(\"<img src=img/x.gif>\");\n" > js
      close(js)
      css = sprintf("%s/d%d/folder.css", root, f)
      printf "/* url(commented.gif) */\n.a { background: url(../img/logo.gif) }\n.b { background: url(\"missing.gif\") }\n" > css
      close(css)
    }
  }
  for (i = 0; i < pages; i++) {
    f = i % folders
    same = (i + folders) % pages         # same folder
    other = (i + 1) % pages              # the next folder
    file = sprintf("%s/d%d/p%05d.htm", root, f, i)
    if (pagekb > 0 && i % 20 == 0) {
      url = savedfrom(i)
      printf "<!-- saved from url=(%04d)%s -->\n", length(url), url > file
    }
    printf "<html><head><title>Page %d</title>\n", i > file
    printf "<link rel=stylesheet href=\"../site.css\"></head>\n<body>\n" > file
    if (pagekb > 0) {
      printf "<link rel=stylesheet href=\"folder.css\"><script src=\"menu.js\"></script>\n" > file
      size = 0
      for (u = 0; size < pagekb * 1024; u++) {
        text = unit(i, u, f)
        printf "%s", text > file
        size += length(text)
      }
    } else {
      for (k = 0; k < 40; k++) printf "<p>Paragraph %d of page %d, with some ordinary text to read.</p>\n", k, i > file
    }
    printf "<a href=\"p%05d.htm\">same folder</a>\n", same > file
    printf "<a href=\"p%05d.htm\">other folder</a>\n", other > file
    printf "<img src=\"images/logo.gif\" alt=logo>\n" > file
    printf "<a href=\"missing%d.htm\">gone</a>\n</body></html>\n", i > file
    close(file)
  }
}'
