#!/usr/bin/env bash
# Writes a site of PAGES pages (default 5000) below FOLDER for the fix benchmark and the
# round trip: pages in 50 folders, each with a sound link, a link to a page of another
# folder written as if it stood beside it (which the same-name search repairs), an image
# under a wrong folder, a style sheet, and one link that nothing can repair.
set -euo pipefail
folder=${1:?usage: generate_site.sh FOLDER [PAGES]}
pages=${2:-5000}
mkdir -p "$folder/img"
printf 'GIF89a' > "$folder/img/logo.gif"
printf 'body { background: url("../img/logo.gif") }\n' > "$folder/site.css"
awk -v root="$folder" -v pages="$pages" 'BEGIN {
  folders = 50
  for (f = 0; f < folders; f++) system("mkdir -p \"" root "/d" f "\"")
  for (i = 0; i < pages; i++) {
    f = i % folders
    same = (i + folders) % pages         # same folder
    other = (i + 1) % pages              # the next folder
    file = sprintf("%s/d%d/p%05d.htm", root, f, i)
    printf "<html><head><title>Page %d</title>\n", i > file
    printf "<link rel=stylesheet href=\"../site.css\"></head>\n<body>\n" > file
    for (k = 0; k < 40; k++) printf "<p>Paragraph %d of page %d, with some ordinary text to read.</p>\n", k, i > file
    printf "<a href=\"p%05d.htm\">same folder</a>\n", same > file
    printf "<a href=\"p%05d.htm\">other folder</a>\n", other > file
    printf "<img src=\"images/logo.gif\" alt=logo>\n" > file
    printf "<a href=\"missing%d.htm\">gone</a>\n</body></html>\n", i > file
    close(file)
  }
}'
